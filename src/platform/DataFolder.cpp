/*
 * Picks folders for program files from VELTRA_HOME, the executable's folder and the per-user
 * generic data location, and derives a per-amplifier folder name from a device path.
 * ChooseDataFolder holds the rule with every input passed in, so DataFolder only gathers the real
 * values.
 */
#include "platform/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace veltra {
namespace {

QString HomeSetting()
{
    return qEnvironmentVariable("VELTRA_HOME");
}

QString UserBase()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

} // namespace

bool IsSystemFolder(const QString& folder)
{
    // The added slash makes "/usr" match "/usr/" while "/usrlocal" does not; "/usr/local/bin"
    // matches.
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
        // The result of mkpath is not checked; the absolute path is returned either way.
        QDir().mkpath(home);
        return QDir(home).absolutePath();
    }
    // The program folder is returned as given, not made absolute, and no folder is created for it.
    if (!programFolder.isEmpty() && !IsSystemFolder(programFolder) &&
        QFileInfo(programFolder).isWritable())
        return programFolder;
    const QString user = userBase + "/" + programName;
    QDir().mkpath(user);
    return user;
}

QString DataFolder(const QString& programName)
{
    return ChooseDataFolder(HomeSetting(), QCoreApplication::applicationDirPath(), UserBase(),
                            programName);
}

// Unlike DataFolder, this only builds the path and creates no folder.
QString UserDataFolder(const QString& programName)
{
    const QString home = HomeSetting();
    return (home.isEmpty() ? UserBase() : home) + "/" + programName;
}

QString AmplifierDataFolder(const QString& base, const std::string& devicePath)
{
    QString name;
    // Every character that is not a letter, digit, '.' or '_' becomes '-': "/dev/hidraw3" gives
    // "-dev-hidraw3".
    for (const QChar c : QString::fromStdString(devicePath))
        name += c.isLetterOrNumber() || c == '.' || c == '_' ? c : QChar('-');
    // Leading dashes and dots are stripped, so "-dev-hidraw3" becomes "dev-hidraw3" and the name
    // can be neither hidden nor "..". A path made only of such characters ends empty and falls
    // back to "amplifier".
    while (name.startsWith('-') || name.startsWith('.'))
        name.remove(0, 1);
    return base + "/" + (name.isEmpty() ? QStringLiteral("amplifier") : name);
}

} // namespace veltra
