#include "platform/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace veltra {

QString DataFolder(const QString& programName)
{
    const QString home = qEnvironmentVariable("VELTRA_HOME");
    if (!home.isEmpty()) {
        QDir().mkpath(home);
        return QDir(home).absolutePath();
    }
    const QString own = QCoreApplication::applicationDirPath();
    if (!own.isEmpty() && QFileInfo(own).isWritable())
        return own;
    const QString user =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/" + programName;
    QDir().mkpath(user);
    return user;
}

} // namespace veltra
