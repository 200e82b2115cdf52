/*
 * Finds the base folder for veltra's images, from VELTRA_HOME or the platform's generic data
 * location, and turns a device path into one folder name below it.
 */
#include "cli/DataFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace veltra::cli {

QString CommandLineDataBase()
{
    const QString home = qEnvironmentVariable("VELTRA_HOME");
    if (!home.isEmpty())
        return home + "/veltra";
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/veltra";
}

QString AmplifierDataFolder(const QString& base, const std::string& devicePath)
{
    QString name;
    for (const QChar c : QString::fromStdString(devicePath))
        name += c.isLetterOrNumber() || c == '.' || c == '_' ? c : QChar('-');
    // "/dev/hidraw3" becomes "-dev-hidraw3", then "dev-hidraw3". Leading dots go too, so ".." ends
    // up empty and becomes "amplifier".
    while (name.startsWith('-') || name.startsWith('.'))
        name.remove(0, 1);
    return base + "/" + (name.isEmpty() ? QStringLiteral("amplifier") : name);
}

} // namespace veltra::cli
