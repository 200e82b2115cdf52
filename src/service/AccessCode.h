#pragma once
// The access code every request to the service carries, on loopback too: random, made once and
// kept in a file only its owner may read, so the window, `veltra serve` and the user's own
// scripts share it and nothing else on the machine or the network learns it.
#include <QByteArray>
#include <QString>

namespace veltra::service {

struct AccessCode
{
    QByteArray code; // empty when it could not be read or made
    QString error;   // why, for the user
    bool ok() const { return !code.isEmpty(); }
};

// $XDG_CONFIG_HOME/veltra/remote-access-code (or the platform's own config folder).
QString DefaultAccessCodePath();

// Reads the code kept in path, or makes a new one there (mode 0600, written whole or not at
// all). A file that others may read is refused rather than used.
AccessCode LoadOrCreateAccessCode(const QString& path);

// Compares in constant time, so the time of a refusal tells nothing of the code.
bool SameCode(const QByteArray& given, const QByteArray& code);

} // namespace veltra::service
