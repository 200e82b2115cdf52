// The service with the user's certificate: HTTPS and WSS only, verified by a client that trusts
// that certificate, and files that cannot serve refused at start with the reason.
#include "ServiceFixture.h"
#include "service/TlsFiles.h"
#include "support/TestCertificate.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QSslKey>

namespace veltra::test {
namespace {

// A client that trusts the test's certificate as its own authority, and nothing else.
QSslConfiguration Trusting(const TestCertificate& certificate)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates({certificate.read()});
    return configuration;
}

// Each case must make LoadTls fail with an error that starts with the expected text, so the reason
// may carry more detail after it. The last case uses two files that each parse, the EC certificate
// and the RSA key, but they do not match.
TEST(TlsFiles, FilesThatCannotServeAreRefusedNamingTheFile)
{
    const TestCertificate ec;
    const TestCertificate rsa("rsa");
    ASSERT_TRUE(ec.made && rsa.made) << ec.output << rsa.output;
    // missing.pem is named inside the certificate folder but never written, so both positions can
    // be tested with a path that cannot be read.
    const std::string missing = ec.folder.file("missing.pem");
    const struct
    {
        std::string certificate, key, says;
    } cases[] = {
        {missing, ec.key, "cannot read " + missing},
        {ec.certificate, missing, "cannot read " + missing},
        {ec.key, ec.key, ec.key + " holds no certificate"},
        {ec.certificate, ec.certificate, ec.certificate + " holds no private key"},
        {ec.certificate, rsa.key, "the key in " + rsa.key + " does not belong to the certificate"},
    };
    for (const auto& c : cases) {
        const service::TlsSetup setup = service::LoadTls(QString::fromStdString(c.certificate),
                                                         QString::fromStdString(c.key));
        // The expected text is streamed with the failure so a broken case can be told apart from
        // the others in the loop.
        EXPECT_FALSE(setup.ok()) << c.says;
        EXPECT_TRUE(setup.error.startsWith(QString::fromStdString(c.says)))
            << setup.error.toStdString();
    }
    // A matching RSA pair must still load, which shows the refusals above come from the files
    // themselves and not from the key type.
    const service::TlsSetup good =
        service::LoadTls(QString::fromStdString(rsa.certificate), QString::fromStdString(rsa.key));
    ASSERT_TRUE(good.ok()) << good.error.toStdString();
    EXPECT_EQ(good.configuration->localCertificate(), rsa.read());
    // A 32-byte digest written as two hex digits per byte, joined by colons, is 64 characters plus
    // 31 separators: 95, which is 32 * 3 - 1.
    EXPECT_EQ(service::Fingerprint(rsa.read()).size(), 32 * 3 - 1); // AB:CD:... of 32 bytes
}

TEST_F(ServiceTest, WithACertificateItSpeaksHttpsAndWssOnly)
{
    const TestCertificate certificate;
    ASSERT_TRUE(certificate.made) << certificate.output;
    const service::TlsSetup tls = service::LoadTls(QString::fromStdString(certificate.certificate),
                                                   QString::fromStdString(certificate.key));
    ASSERT_TRUE(tls.ok()) << tls.error.toStdString();
    ServiceOptions options;
    // The service is given the configuration LoadTls built. The checks below expect its URL to
    // switch to https and its reported fingerprint to match the file.
    options.tls = tls.configuration;
    ASSERT_NO_FATAL_FAILURE(Serve(options));
    EXPECT_TRUE(service->Url().startsWith("https://127.0.0.1:"));
    // The fingerprint the service reports equals the one computed from the certificate file, so a
    // client can compare what it sees against the file.
    EXPECT_EQ(service->CertificateFingerprint(), service::Fingerprint(certificate.read()));

    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(service->Url() + "api/v1/amplifiers/1/state"));
    request.setRawHeader("Authorization", "Bearer " + kCode);
    // Without this configuration the client would not accept the test certificate, and the request
    // would end in an SSL error instead of 200.
    request.setSslConfiguration(Trusting(certificate));
    QNetworkReply* reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The 20-second single shot bounds the wait. If the reply never finishes, the loop still
    // returns and the expectations below fail instead of hanging the run.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    EXPECT_TRUE(QJsonDocument::fromJson(reply->readAll()).object()["ch1"].isObject());
    // The reply is deleted once its status and body have been read.
    delete reply;

    // The event stream over WSS gives the state first, as over WS.
    std::vector<QJsonObject> heard;
    QWebSocket events;
    events.setSslConfiguration(Trusting(certificate));
    QObject::connect(&events, &QWebSocket::textMessageReceived, &events,
                     [&](const QString& text) {
                         heard.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
                     });
    QObject::connect(&events, &QWebSocket::connected, &events,
                     [&] { events.sendTextMessage("{\"code\": \"" + QString(kCode) + "\"}"); });
    events.open(QUrl(QStringLiteral("wss://127.0.0.1:%1/api/v1/amplifiers/1/events").arg(port())));
    // Waits up to 10 seconds for the first message. The ASSERT stops the test rather than reading
    // front() of an empty vector.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !heard.empty(); }, 10000));
    EXPECT_EQ(heard.front()["type"].toString(), "state");

    // Plain HTTP on the same port gets no answer: nothing goes out unencrypted.
    EXPECT_EQ(Request(port(), "GET", "/api/v1/amplifiers", {}, WithCode()).status, 0);
}

} // namespace
} // namespace veltra::test
