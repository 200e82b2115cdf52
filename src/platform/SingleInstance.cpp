#include "platform/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace veltra {

SingleInstance::SingleInstance(const QString& programName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    lock_ = std::make_unique<QLockFile>(folder + "/" + programName + ".lock");
    lock_->setStaleLockTime(0); // a lock left by a crashed run is detected by its process id
    acquired_ = lock_->tryLock(0);
}

} // namespace veltra
