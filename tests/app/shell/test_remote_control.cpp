// The network service hosted by the window: switched on in its window, an edit from the network
// reaches the amplifier as the window's own edit would and shows in the window's controls;
// switched off, nothing listens. The QR code a phone reads the address from.
#include "app/shell/QrCodeImage.h"
#include "app/shell/RemoteControl.h"
#include "app/shell/RunningApplication.h"
#include "app/shell/UserSettings.h"
#include "protocol/CommandPayloads.h"
#include "service/AccessCode.h"
#include "service/TlsFiles.h"
#include "support/TestCertificate.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSettings>
#include <QSpinBox>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>

namespace veltra::test {
namespace {

using Payloads = std::vector<std::vector<std::uint8_t>>;

// A port nobody listens on now.
quint16 FreePort()
{
    // Listening on port 0 lets the system choose a free port. The probe closes it again as it goes
    // out of scope, so nothing listens there when the number is returned.
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    return probe.serverPort();
}

// True when a connection to the port opens within 2 s.
bool Listening(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(2000);
}

// The status stays 0 when no HTTP answer came, for example from plain HTTP sent to an HTTPS
// server. The json is empty when the body is not a JSON object.
struct Answer
{
    int status = 0;
    QJsonObject json;
};

// A custom request lets GET and PATCH share one path. It waits up to 20 s for the reply, then
// deletes it before the local network manager goes away.
Answer Send(const QByteArray& method, quint16 port, const QString& path, const QByteArray& code,
            const QByteArray& body = {})
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)));
    request.setRawHeader("Authorization", "Bearer " + code);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply = network.sendCustomRequest(request, method, body);
    EXPECT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, 20000));
    Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                  QJsonDocument::fromJson(reply->readAll()).object()};
    delete reply;
    return answer;
}

// Removes the whole Remote group from the program's settings. The next start then has remote
// control off, with its default port.
void ForgetRemoteSettings()
{
    QSettings(kSettingsOrganisation, kSettingsApplication).remove(QStringLiteral("Remote"));
}

class RemoteControlTest : public RunningApplication
{
protected:
    // The settings are forgotten before the program starts, because it reads them as it starts.
    void SetUp() override
    {
        ForgetRemoteSettings();
        RunningApplication::SetUp();
    }
    void TearDown() override
    {
        // The settings are forgotten again after the program has ended, so whatever it stored
        // while closing does not reach the next test.
        RunningApplication::TearDown();
        ForgetRemoteSettings();
    }

    // What the amplifier received since the last clear, once everything sent is there.
    Payloads Received()
    {
        EXPECT_TRUE(amp.hasAllSentBy(app->context().channel()));
        return amp.emu->state().receivedPayloads();
    }
    QLineEdit* MasterBox() const
    {
        return main->findChild<QWidget*>("OutputPanel")->findChild<QLineEdit*>("Text1_0");
    }
    // Selecting all first makes the typed text replace the old value. Return commits it.
    void TypeInto(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
};

TEST_F(RemoteControlTest, SwitchedOnInItsWindowANetworkEditReachesTheAmplifierAndTheWindow)
{
    // CH1+CH2: the master volume box takes typing, so the window's own bytes can be compared.
    main->ChannelButtonClick(2);
    QLineEdit* master = MasterBox();
    ASSERT_TRUE(master);
    const QString before = master->text();
    // The old value must differ from 33, so that the network edit shows as a change.
    ASSERT_NE(before, "33");

    main->findChild<QAction*>("m_RemoteControl")->trigger();
    auto* window = main->findChild<QDialog*>("RemoteControlWindow");
    ASSERT_TRUE(window);
    auto* on = window->findChild<QCheckBox*>("RemoteOn");
    auto* reach = window->findChild<QComboBox*>("RemoteReach");
    auto* port = window->findChild<QSpinBox*>("RemotePort");
    auto* status = window->findChild<QLabel*>("RemoteStatus");
    auto* code = window->findChild<QLineEdit*>("RemoteCode");
    auto* address = window->findChild<QLineEdit*>("RemoteAddress");
    auto* qr = window->findChild<QLabel*>("RemoteQrCode");
    ASSERT_TRUE(on && reach && port && status && code && address && qr);
    // Every control that is named for a screen reader must have an accessible name.
    for (QWidget* control : std::initializer_list<QWidget*>{on, reach, port, code, address, qr})
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
    // The defaults: off, loopback only, port 7730.
    EXPECT_FALSE(on->isChecked());
    EXPECT_EQ(reach->currentText(), "Loopback only (this computer)");
    EXPECT_EQ(port->value(), 7730);

    // A port another program holds: the window says so, and stays off.
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    port->setValue(other.serverPort());
    QTest::mouseClick(on, Qt::LeftButton);
    EXPECT_FALSE(on->isChecked());
    EXPECT_FALSE(app->remote().on());
    EXPECT_EQ(status->text(),
              QStringLiteral("Remote control is off: port %1 could not be opened on this "
                             "computer. Another program may be using it; choose another port.")
                  .arg(other.serverPort()));
    EXPECT_TRUE(code->text().isEmpty());
    EXPECT_TRUE(address->text().isEmpty());

    // Switching on at a free port disables the port box until the service is off again.
    const quint16 free = FreePort();
    port->setValue(free);
    QTest::mouseClick(on, Qt::LeftButton);
    ASSERT_TRUE(on->isChecked()) << status->text().toStdString();
    EXPECT_FALSE(port->isEnabled()) << "chosen while off";
    // The window must show the access code stored at the default path.
    const service::AccessCode kept =
        service::LoadOrCreateAccessCode(service::DefaultAccessCodePath());
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(code->text().toLatin1(), kept.code);
    // The address carries the code after #code=, in the part a browser does not send to the
    // server.
    EXPECT_EQ(address->text(),
              QStringLiteral("http://127.0.0.1:%1/#code=%2").arg(free).arg(code->text()));
    // The QR code drawn for the address is square.
    ASSERT_FALSE(qr->pixmap().isNull());
    EXPECT_EQ(qr->pixmap().width(), qr->pixmap().height());

    // The first amplifier the service lists is the emulator, named by its socket path.
    const Answer listed = Send("GET", free, "/api/v1/amplifiers", kept.code);
    ASSERT_EQ(listed.status, 200);
    EXPECT_EQ(listed.json["amplifiers"].toArray()[0].toObject()["path"].toString().toStdString(),
              amp.socketPath());

    // The old payloads are cleared before the PATCH, so only the network edit's bytes are counted.
    ClearReceived();
    const Answer taken =
        Send("PATCH", free, "/api/v1/amplifiers/1/values", kept.code, R"({"master": 33})");
    ASSERT_EQ(taken.status, 200);
    EXPECT_TRUE(QTest::qWaitFor([&] { return master->text() == "33"; }, 5000))
        << master->text().toStdString();
    const Payloads fromNetwork = Received();
    // The only payload received is one SetMasterVolume(33). Updating the window must send nothing
    // more.
    EXPECT_EQ(fromNetwork, Payloads{payload::SetMasterVolume(33)})
        << "the window's refresh sends nothing of its own";

    // An edit from the network is undone in the window like one of its own.
    QAction* undo = main->findChild<QAction*>("m_Undo");
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(master->text(), before);

    // What the window sends when the operator types the same value.
    ClearReceived();
    TypeInto(master, "33");
    EXPECT_EQ(Received(), fromNetwork);

    // Switched off, the port no longer answers, the code is cleared and the port box can be
    // changed again.
    QTest::mouseClick(on, Qt::LeftButton);
    EXPECT_FALSE(on->isChecked());
    EXPECT_FALSE(Listening(free));
    EXPECT_TRUE(code->text().isEmpty());
    EXPECT_TRUE(port->isEnabled());
}

TEST_F(RemoteControlTest, WithACertificateItServesHttpsAndShowsTheFingerprint)
{
    const TestCertificate certificate;
    ASSERT_TRUE(certificate.made) << certificate.output;
    main->findChild<QAction*>("m_RemoteControl")->trigger();
    auto* window = main->findChild<QDialog*>("RemoteControlWindow");
    ASSERT_TRUE(window);
    auto* on = window->findChild<QCheckBox*>("RemoteOn");
    auto* port = window->findChild<QSpinBox*>("RemotePort");
    auto* status = window->findChild<QLabel*>("RemoteStatus");
    auto* address = window->findChild<QLineEdit*>("RemoteAddress");
    auto* certificateBox = window->findChild<QLineEdit*>("RemoteCertificate");
    auto* keyBox = window->findChild<QLineEdit*>("RemotePrivateKey");
    auto* fingerprint = window->findChild<QLineEdit*>("RemoteFingerprint");
    ASSERT_TRUE(on && port && status && address && certificateBox && keyBox && fingerprint);
    // Every control the keyboard reaches, but the parts Qt builds into its own (a spin box's
    // text field), which read as the control they belong to.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->focusPolicy() != Qt::NoFocus && control->isVisible() &&
            !control->objectName().startsWith("qt_")) {
            EXPECT_FALSE(control->accessibleName().isEmpty())
                << control->objectName().toStdString();
        }
    }
    EXPECT_FALSE(fingerprint->isVisible()) << "shown with a certificate only";
    const quint16 free = FreePort();
    port->setValue(free);

    // The certificate given as its own key: refused at once, naming the file.
    certificateBox->setText(QString::fromStdString(certificate.certificate));
    keyBox->setText(QString::fromStdString(certificate.certificate));
    QTest::mouseClick(on, Qt::LeftButton);
    EXPECT_FALSE(app->remote().on());
    EXPECT_EQ(status->text().toStdString(),
              "Remote control is off: " + certificate.certificate +
                  " holds no private key without a passphrase (PEM or DER).");

    // With the real key, the service switches on. The certificate box is locked, the address turns
    // to https, and the fingerprint shown is the certificate's own.
    keyBox->setText(QString::fromStdString(certificate.key));
    QTest::mouseClick(on, Qt::LeftButton);
    ASSERT_TRUE(app->remote().on()) << status->text().toStdString();
    EXPECT_FALSE(certificateBox->isEnabled()) << "chosen while off";
    EXPECT_TRUE(address->text().startsWith(QStringLiteral("https://127.0.0.1:%1/#code=").arg(free)))
        << address->text().toStdString();
    EXPECT_TRUE(fingerprint->isVisible());
    EXPECT_EQ(fingerprint->text(), service::Fingerprint(certificate.read()));
    EXPECT_TRUE(status->text().contains("Encrypted (HTTPS)")) << status->text().toStdString();

    // A browser that trusts the certificate reaches the API; nothing answers plain HTTP.
    QNetworkAccessManager network;
    QNetworkRequest request(
        QUrl(QStringLiteral("https://127.0.0.1:%1/api/v1/amplifiers").arg(free)));
    request.setRawHeader(
        "Authorization",
        "Bearer " + service::LoadOrCreateAccessCode(service::DefaultAccessCodePath()).code);
    // The request trusts the test certificate as an authority, so the TLS handshake succeeds.
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.setCaCertificates({certificate.read()});
    request.setSslConfiguration(trusting);
    QNetworkReply* reply = network.get(request);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, 20000));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200)
        << reply->errorString().toStdString();
    delete reply;
    // Plain HTTP gets no HTTP answer at all, so the status stays 0 whatever the code.
    EXPECT_EQ(Send("GET", free, "/api/v1/amplifiers", "any").status, 0);

    // After switching off, the choice still holds the certificate's path.
    app->remote().SwitchOff();
    EXPECT_EQ(app->remote().choice().certificate.toStdString(), certificate.certificate)
        << "remembered for the next time";
}

// The phone's page against the window: what it changes reaches the amplifier as the window's own
// bytes and shows in the window.
TEST_F(RemoteControlTest, APhonesPageRecallsAPresetAndMovesTheMasterTheWindowShowsIt)
{
    // The test is skipped unless both Chromium and chromedriver are installed.
    if (!QFile::exists("/usr/bin/chromedriver") || !QFile::exists("/usr/bin/chromium"))
        GTEST_SKIP() << "no chromium with its driver";
    RemoteChoice choice;
    choice.port = FreePort();
    // The service is switched on directly at a free port, without its window.
    ASSERT_TRUE(app->remote().SwitchOn(choice)) << app->remote().problem().toStdString();
    ClearReceived();
    QProcess page;
    // The Python script gets the address to type. On success it exits with 0 and prints the master
    // value it set as a number.
    page.start("/usr/bin/python3", {VELTRA_PAGE_STEPS, app->remote().addressToType()});
    // The window serves the page while the browser works: its event loop runs here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.state() == QProcess::NotRunning; }, 150000));
    ASSERT_EQ(page.exitCode(), 0) << page.readAllStandardError().toStdString();
    bool isNumber = false;
    const int master = page.readAllStandardOutput().trimmed().toInt(&isNumber);
    ASSERT_TRUE(isNumber);
    // The window must show the number the page set within 5 s.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return MasterBox()->text() == QString::number(master); }, 5000))
        << MasterBox()->text().toStdString() << " shown, " << master << " set";
    const Payloads received = Received();
    // Among the payloads there must be a RecallPreset(2), and the last payload must set the master
    // to the page's value.
    EXPECT_NE(std::find(received.begin(), received.end(), payload::RecallPreset(2)),
              received.end());
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back(), payload::SetMasterVolume(master));
}

// On when the program last ended: it serves again as it starts.
class RemoteRemembered : public RemoteControlTest
{
protected:
    // Stores On and the chosen port, and syncs them before the program starts. It calls
    // RunningApplication::SetUp directly, because RemoteControlTest::SetUp would forget the stored
    // values.
    void SetUp() override
    {
        ForgetRemoteSettings();
        port = FreePort();
        QSettings settings(kSettingsOrganisation, kSettingsApplication);
        settings.setValue("Remote/On", true);
        settings.setValue("Remote/Port", port);
        settings.sync();
        RunningApplication::SetUp();
    }
    quint16 port = 0;
};

TEST_F(RemoteRemembered, ItServesAgainAtStartAndForgetsOnceSwitchedOff)
{
    // At start the service is on, at the stored port.
    ASSERT_TRUE(app->remote().on());
    EXPECT_EQ(app->remote().port(), port);
    const QByteArray code = service::LoadOrCreateAccessCode(service::DefaultAccessCodePath()).code;
    EXPECT_EQ(Send("GET", port, "/api/v1/amplifiers/1/state", code).status, 200);
    // Any other code is refused with 401.
    EXPECT_EQ(Send("GET", port, "/api/v1/amplifiers/1/state", "wrongcode2345678").status, 401);

    // Switching off closes the port and stores On as false.
    app->remote().SwitchOff();
    EXPECT_FALSE(Listening(port));
    EXPECT_FALSE(
        QSettings(kSettingsOrganisation, kSettingsApplication).value("Remote/On").toBool());
}

// The three finder squares in their corners, the quiet zone around them, one size a module.
TEST(QrCodeImage, DrawsTheCodeWithItsQuietZoneAndFinderSquares)
{
    // Each QR module is drawn as 3 x 3 pixels.
    constexpr int px = 3;
    const QByteArray shortText = "http://127.0.0.1:7730/#code=abcdefghjkmnpqrstuvw";
    const QByteArray longText = "http://192.168.100.200:65535/#code=" + QByteArray(120, 'x');
    int previousSide = 0;
    for (const QByteArray& text : {shortText, longText}) {
        SCOPED_TRACE(text.toStdString());
        const QImage image = QrCodeImage(text, px);
        ASSERT_FALSE(image.isNull());
        ASSERT_EQ(image.width(), image.height());
        ASSERT_EQ(image.width() % px, 0);
        // The module count leaves out the quiet zone on both sides, from a side measured in
        // pixels.
        const int modules = image.width() / px - 2 * kQrQuietModules;
        EXPECT_GE(modules, 21);
        // A side of 25 modules passes. A side of 23 fails.
        EXPECT_EQ((modules - 21) % 4, 0) << "a QR code's side is 21 + 4k modules";
        // The longer text must give a larger image than the shorter one.
        EXPECT_GT(image.width(), previousSide) << "more text, more modules";
        previousSide = image.width();

        // Samples the centre pixel of module (mx, my). Coordinates start at the code's corner and
        // go negative into the quiet zone; a grey level below 128 counts as dark.
        auto dark = [&](int mx, int my) {
            return qGray(image.pixel((mx + kQrQuietModules) * px + px / 2,
                                     (my + kQrQuietModules) * px + px / 2)) < 128;
        };
        // Checks the outermost and innermost rows and columns of the quiet zone, on all four
        // sides, along their whole length.
        for (int i = -kQrQuietModules; i < modules + kQrQuietModules; ++i)
            for (int edge : {-kQrQuietModules, -1, modules, modules + kQrQuietModules - 1}) {
                ASSERT_FALSE(dark(i, edge)) << "quiet zone at " << i << "," << edge;
                ASSERT_FALSE(dark(edge, i)) << "quiet zone at " << edge << "," << i;
            }
        // A finder square: a dark ring, a light ring, a dark centre of 3 x 3.
        for (auto [x, y] :
             {std::pair{0, 0}, std::pair{modules - 7, 0}, std::pair{0, modules - 7}}) {
            EXPECT_TRUE(dark(x, y) && dark(x + 6, y + 6)) << "outer ring at " << x << "," << y;
            EXPECT_FALSE(dark(x + 1, y + 1) || dark(x + 5, y + 5)) << "light ring";
            EXPECT_TRUE(dark(x + 2, y + 2) && dark(x + 3, y + 3) && dark(x + 4, y + 4));
        }
    }
    EXPECT_TRUE(QrCodeImage(QByteArray(8000, 'x'), px).isNull()) << "too long for any QR code";
}

} // namespace
} // namespace veltra::test
