#pragma once
// The user's certificate and private key, for a service that speaks TLS: read from PEM (or DER)
// files and checked before anything listens, so that a wrong file is said at start rather than
// found by every client's failed handshake.
#include <QByteArray>
#include <QSslConfiguration>
#include <QString>
#include <optional>

namespace veltra::service {

struct TlsSetup
{
    std::optional<QSslConfiguration> configuration; // empty when a file was refused
    QString error;                                  // why, naming the file
    bool ok() const { return configuration.has_value(); }
};

TlsSetup LoadTls(const QString& certificatePath, const QString& keyPath);

// The certificate's SHA-256 fingerprint as users compare it: "AB:CD:...".
QString Fingerprint(const QSslCertificate& certificate);

} // namespace veltra::service
