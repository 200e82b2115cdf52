#include "platform/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace veltra {

bool IsSystemFolder(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder) + "/";
    for (const char* prefix : {"/usr/", "/opt/", "/bin/", "/sbin/", "/lib/", "/lib64/"})
        if (clean.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

QString ChooseDataFolder(const QString& home, const QString& programFolder, const QString& userBase,
                         const QString& programName)
{
    if (!home.isEmpty()) {
        QDir().mkpath(home);
        return QDir(home).absolutePath();
    }
    if (!programFolder.isEmpty() && !IsSystemFolder(programFolder) &&
        QFileInfo(programFolder).isWritable())
        return programFolder;
    const QString user = userBase + "/" + programName;
    QDir().mkpath(user);
    return user;
}

QString DataFolder(const QString& programName)
{
    return ChooseDataFolder(
        qEnvironmentVariable("VELTRA_HOME"), QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), programName);
}

} // namespace veltra
