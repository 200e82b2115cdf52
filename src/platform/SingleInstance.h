#pragma once
// Tells whether another instance of the same program is running: by a lock
// file in the user's runtime folder, and by one in the program's data folder,
// so that two instances started with different runtime folders (another
// session, another XDG_RUNTIME_DIR) still never share one data folder and
// overwrite each other's saves. The locks are held for the life of this object.
#include <QLockFile>
#include <QString>
#include <memory>

namespace veltra {

class SingleInstance
{
public:
    // runtimeFolder empty: the user's runtime folder (else the temporary folder).
    SingleInstance(const QString& programName, const QString& dataFolder,
                   QString runtimeFolder = {});
    // True when this process now holds both locks; false when another one
    // holds either.
    bool acquired() const { return acquired_; }

private:
    std::unique_ptr<QLockFile> runtimeLock_;
    std::unique_ptr<QLockFile> folderLock_;
    bool acquired_ = false;
};

} // namespace veltra
