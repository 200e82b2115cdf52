#include "platform/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace veltra {
namespace {

// Null when another process holds the lock. A lock that cannot be made at all
// (a folder we may not write) is no sign of another instance: that program
// then runs without it.
std::unique_ptr<QLockFile> TakeLock(const QString& path, bool& heldElsewhere)
{
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0); // a lock left by a crashed run is detected by its process id
    heldElsewhere = !lock->tryLock(0) && lock->error() == QLockFile::LockFailedError;
    return lock;
}

} // namespace

SingleInstance::SingleInstance(const QString& programName, const QString& dataFolder,
                               QString runtimeFolder)
{
    if (runtimeFolder.isEmpty())
        runtimeFolder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtimeFolder.isEmpty())
        runtimeFolder = QDir::tempPath();
    bool runtimeHeld = false, folderHeld = false;
    runtimeLock_ = TakeLock(runtimeFolder + "/" + programName + ".lock", runtimeHeld);
    if (!runtimeHeld)
        folderLock_ = TakeLock(dataFolder + "/." + programName + ".lock", folderHeld);
    acquired_ = !runtimeHeld && !folderHeld;
    if (!acquired_) {
        folderLock_.reset();
        runtimeLock_.reset();
    }
}

} // namespace veltra
