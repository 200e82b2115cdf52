#pragma once
// Tells whether another instance of the same program is running, by a lock file
// in the user's runtime folder. The lock is held for the life of this object.
#include <QLockFile>
#include <QString>
#include <memory>

namespace veltra {

class SingleInstance
{
public:
    explicit SingleInstance(const QString& programName);
    // True when this process now holds the lock; false when another one does.
    bool acquired() const { return acquired_; }

private:
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
};

} // namespace veltra
