#pragma once
// A self-signed certificate for 127.0.0.1 and its private key, made by the openssl program for
// one test in a folder of its own, as a user makes theirs.
#include "support/TempFolder.h"

#include <QProcess>
#include <QSslCertificate>
#include <QStringList>
#include <string>

struct TestCertificate
{
    // algorithm: "ec" (P-256) or "rsa" (2048 bits).
    explicit TestCertificate(const std::string& algorithm = "ec")
    {
        QStringList arguments{"req", "-x509", "-nodes", "-days", "2", "-subj", "/CN=veltra test",
                              "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                              QString::fromStdString(key), "-out",
                              QString::fromStdString(certificate)};
        if (algorithm == "ec")
            arguments << "-newkey" << "ec" << "-pkeyopt" << "ec_paramgen_curve:prime256v1";
        else
            arguments << "-newkey" << "rsa:2048";
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start("openssl", arguments);
        made = openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit &&
               openssl.exitCode() == 0;
        output = openssl.readAll().toStdString();
    }
    QSslCertificate read() const
    {
        return QSslCertificate::fromPath(QString::fromStdString(certificate)).value(0);
    }

    TempFolder folder;
    std::string certificate = folder.file("certificate.pem");
    std::string key = folder.file("key.pem");
    bool made = false;
    std::string output; // what openssl said, for a test that cannot go on without it
};
