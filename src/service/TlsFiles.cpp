/*
 * Loads a certificate chain and private key from files into a server TLS configuration, or gives
 * an error text saying why not. LoadTls checks, in order, TLS support, that both files are
 * readable, a certificate in PEM or DER, its validity period against the current UTC time, a key
 * without passphrase, and that the key's algorithm matches the certificate's. The first failure
 * returns with setup.error set and no configuration. Fingerprint gives the certificate's SHA-256
 * digest as colon-separated upper-case hex.
 */
#include "service/TlsFiles.h"

#include <QDateTime>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>

namespace veltra::service {
namespace {

std::optional<QByteArray> ReadFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return file.readAll();
}

QSslKey ReadKey(const QByteArray& bytes)
{
    // Tries each encoding and algorithm in turn and keeps the first that parses; no passphrase is
    // given, so an encrypted key does not load.
    for (QSsl::EncodingFormat format : {QSsl::Pem, QSsl::Der})
        for (QSsl::KeyAlgorithm algorithm : {QSsl::Ec, QSsl::Rsa, QSsl::Dsa}) {
            QSslKey key(bytes, algorithm, format, QSsl::PrivateKey);
            if (!key.isNull())
                return key;
        }
    return {};
}

} // namespace

QString Fingerprint(const QSslCertificate& certificate)
{
    // Digest bytes 0xab 0x01 become "AB:01".
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
}

TlsSetup LoadTls(const QString& certificatePath, const QString& keyPath)
{
    TlsSetup setup;
    if (!QSslSocket::supportsSsl()) {
        setup.error = QStringLiteral("TLS is not available: %1")
                          .arg(QSslSocket::sslLibraryVersionString().isEmpty()
                                   ? QStringLiteral("no TLS library was found")
                                   : QSslSocket::sslLibraryVersionString());
        return setup;
    }
    const std::optional<QByteArray> certificateBytes = ReadFile(certificatePath, &setup.error);
    if (!certificateBytes)
        return setup;
    const std::optional<QByteArray> keyBytes = ReadFile(keyPath, &setup.error);
    if (!keyBytes)
        return setup;

    // DER is tried only when PEM finds nothing in the file.
    QList<QSslCertificate> chain = QSslCertificate::fromData(*certificateBytes, QSsl::Pem);
    if (chain.isEmpty())
        chain = QSslCertificate::fromData(*certificateBytes, QSsl::Der);
    if (chain.isEmpty() || chain.first().isNull()) {
        setup.error = QStringLiteral("%1 holds no certificate (PEM or DER)").arg(certificatePath);
        return setup;
    }
    // The first certificate is the service's own; the whole list is set as its chain below.
    const QSslCertificate& certificate = chain.first();
    // Both ends of the validity period are checked against the same UTC moment.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (certificate.expiryDate() < now) {
        setup.error = QStringLiteral("the certificate in %1 expired on %2")
                          .arg(certificatePath, certificate.expiryDate().toString(Qt::ISODate));
        return setup;
    }
    if (certificate.effectiveDate() > now) {
        setup.error = QStringLiteral("the certificate in %1 is valid only from %2")
                          .arg(certificatePath, certificate.effectiveDate().toString(Qt::ISODate));
        return setup;
    }
    const QSslKey key = ReadKey(*keyBytes);
    if (key.isNull()) {
        setup.error = QStringLiteral("%1 holds no private key without a passphrase (PEM or DER)")
                          .arg(keyPath);
        return setup;
    }
    // The key's algorithm must match that of the certificate's public key.
    if (key.algorithm() != certificate.publicKey().algorithm()) {
        setup.error =
            QStringLiteral("the key in %1 does not belong to the certificate in %2")
                .arg(keyPath, certificatePath);
        return setup;
    }

    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificateChain(chain);
    configuration.setPrivateKey(key);
    // Protocols older than TLS 1.2 are refused.
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone); // clients show the access code
    setup.configuration = configuration;
    return setup;
}

} // namespace veltra::service
