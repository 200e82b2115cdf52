/*
 * Keeps a note file per device for a running service. AnnounceService writes the URL, the id, this
 * process's pid and optionally a certificate fingerprint on one line, separated by spaces.
 * WithdrawService deletes the note. FindService reads it back and accepts it only while the noted
 * process still exists.
 */
#include "service/ServiceDirectory.h"

#include "link/LockingHidBackend.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <csignal>

namespace veltra::service {
namespace {

QString NoteOf(const std::string& devicePath)
{
    return DeviceRuntimePath(devicePath, QStringLiteral("veltra-service-"));
}

} // namespace

void AnnounceService(const std::string& devicePath, const QString& url, const QString& id,
                     const QString& fingerprint)
{
    QFile file(NoteOf(devicePath));
    // An old note is removed first so that NewOnly can create the file afresh with owner-only
    // permissions.
    file.remove();
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        return; // veltra is then refused as before: nothing is lost
    QString note = url + ' ' + id + ' ' + QString::number(QCoreApplication::applicationPid());
    if (!fingerprint.isEmpty())
        note += ' ' + fingerprint;
    file.write((note + '\n').toUtf8());
}

void WithdrawService(const std::string& devicePath)
{
    QFile::remove(NoteOf(devicePath));
}

std::optional<FoundService> FindService(const std::string& devicePath)
{
    QFile file(NoteOf(devicePath));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList parts = QString::fromUtf8(file.read(1024)).trimmed().split(' ');
    // Plain notes have three fields and TLS notes four; any other shape is ignored.
    const bool plain = parts.size() == 3 && parts[0].startsWith("http://");
    const bool tls = parts.size() == 4 && parts[0].startsWith("https://");
    if (!plain && !tls)
        return std::nullopt;
    // A note left by a service whose process has ended.
    const qint64 pid = parts[2].toLongLong();
    // Signal 0 only checks that the process exists; ESRCH means it is gone, while other errors,
    // such as no permission, still count as running.
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH))
        return std::nullopt;
    return FoundService{parts[0], parts[1], tls ? parts[3] : QString()};
}

} // namespace veltra::service
