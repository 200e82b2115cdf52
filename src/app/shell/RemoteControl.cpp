/*
 * Runs and remembers the network service for this window's session. The constructor reads the last
 * choice from user settings. SwitchOn stores a new choice and calls Listen. Listen drops any
 * earlier service, loads or makes the access code, sets up TLS when asked, starts an
 * AmplifierService and, when the link has a device path, announces it. Each failure in Listen
 * leaves the service off, sets problem_ and emits changed. SwitchOff and the destructor withdraw
 * the announcement, and Resume restarts the service at launch when the stored on flag is true.
 */
#include "app/shell/RemoteControl.h"

#include "app/shell/UserSettings.h"
#include "service/AccessCode.h"
#include "service/AmplifierService.h"
#include "service/ServiceDirectory.h"
#include "service/TlsFiles.h"
#include "session/Session.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QSettings>

namespace veltra {

namespace {

const QString kOnKey = QStringLiteral("Remote/On");
const QString kReachKey = QStringLiteral("Remote/Address");
const QString kPortKey = QStringLiteral("Remote/Port");
const QString kCertificateKey = QStringLiteral("Remote/Certificate");
const QString kPrivateKeyKey = QStringLiteral("Remote/PrivateKey");

QSettings UserSettings()
{
    return QSettings(kSettingsOrganisation, kSettingsApplication);
}

QHostAddress ListenAddress(RemoteReach reach)
{
    // AnyIPv4 listens on every IPv4 interface; LocalHost is reachable only from this computer.
    return reach == RemoteReach::AllNetworks ? QHostAddress(QHostAddress::AnyIPv4)
                                             : QHostAddress(QHostAddress::LocalHost);
}

// The address a phone on the same network reaches this computer at: the first IPv4 address of
// an interface that is up and is not the loopback one (loopback when there is none).
QString HostToType(RemoteReach reach)
{
    if (reach == RemoteReach::AllNetworks) {
        for (const QNetworkInterface& net : QNetworkInterface::allInterfaces()) {
            const auto flags = net.flags();
            // Interfaces that are down, not running or loopback cannot carry a phone's request, so
            // they are skipped. IPv6 entries are passed over below.
            if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
                (flags & QNetworkInterface::IsLoopBack))
                continue;
            for (const QNetworkAddressEntry& entry : net.addressEntries())
                if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol &&
                    !entry.ip().isLoopback())
                    return entry.ip().toString();
        }
    }
    // Also the result for Loopback reach, where only this computer can connect anyway.
    return QHostAddress(QHostAddress::LocalHost).toString();
}

} // namespace

RemoteControl::RemoteControl(Session& session, QObject* parent) : QObject(parent), session_(session)
{
    const QSettings settings = UserSettings();
    // Any other stored value, including none, keeps the default Loopback reach.
    if (settings.value(kReachKey).toString() == QLatin1String("all"))
        choice_.reach = RemoteReach::AllNetworks;
    const int port = settings.value(kPortKey, RemoteChoice::kDefaultPort).toInt();
    // A stored port out of range, such as 0 or 70000, is ignored and the default 7730 stays.
    if (port > 0 && port <= 65535)
        choice_.port = quint16(port);
    choice_.certificate = settings.value(kCertificateKey).toString();
    choice_.key = settings.value(kPrivateKeyKey).toString();
}

RemoteControl::~RemoteControl()
{
    Withdraw();
}

void RemoteControl::Withdraw()
{
    // Only a non-empty path is ever announced, so an empty one has nothing to take back.
    if (!announced_.empty())
        service::WithdrawService(announced_);
    announced_.clear();
}

quint16 RemoteControl::port() const
{
    return service_ ? service_->port() : 0;
}

bool RemoteControl::SwitchOn(RemoteChoice choice)
{
    choice_ = choice;
    QSettings settings = UserSettings();
    settings.setValue(kReachKey, choice.reach == RemoteReach::AllNetworks ? "all" : "loopback");
    settings.setValue(kPortKey, choice.port);
    settings.setValue(kCertificateKey, choice.certificate);
    settings.setValue(kPrivateKeyKey, choice.key);
    // The on flag is written after the attempt, so a failed SwitchOn is remembered as off.
    const bool listening = Listen();
    settings.setValue(kOnKey, listening);
    return listening;
}

void RemoteControl::SwitchOff()
{
    UserSettings().setValue(kOnKey, false);
    problem_.clear();
    // Already off: the flag and problem are still cleared, but nothing is withdrawn and no changed
    // signal is sent.
    if (!service_)
        return;
    Withdraw();
    service_.reset();
    emit changed();
}

void RemoteControl::Resume()
{
    // Acts only when not on and the stored flag says on. A failure goes to the diagnostics and
    // leaves the flag set, so the next start tries again.
    if (!on() && UserSettings().value(kOnKey, false).toBool() && !Listen())
        session_.context().diagnostics().append(problem_);
}

bool RemoteControl::Listen()
{
    // Tears down any earlier service first, so calling Listen again rebinds with the current
    // choice_.
    Withdraw();
    service_.reset();
    problem_.clear();
    const service::AccessCode code =
        service::LoadOrCreateAccessCode(service::DefaultAccessCodePath());
    if (!code.ok()) {
        problem_ = QStringLiteral("Remote control is off: the access code could not be read or "
                                  "made. %1")
                       .arg(code.error);
        emit changed();
        return false;
    }
    code_ = code.code;
    service::ServiceOptions options;
    options.accessCode = code_;
    options.address = ListenAddress(choice_.reach);
    options.port = choice_.port;
    // TLS is set up when either path is given. If only one is given, that is an error; the service
    // does not fall back to plain HTTP.
    if (!choice_.certificate.isEmpty() || !choice_.key.isEmpty()) {
        service::TlsSetup tls;
        if (choice_.certificate.isEmpty() || choice_.key.isEmpty())
            tls.error = QStringLiteral("give both the certificate file and its private key file, "
                                       "or neither");
        else
            tls = service::LoadTls(choice_.certificate, choice_.key);
        if (!tls.ok()) {
            problem_ = QStringLiteral("Remote control is off: %1.").arg(tls.error);
            emit changed();
            return false;
        }
        options.tls = tls.configuration;
    }
    // The demonstration has no device: the service serves the values shown here.
    auto service = std::make_unique<service::AmplifierService>(
        std::move(options),
        std::vector<service::ServedAmplifier>{
            {QStringLiteral("1"), QString::fromStdString(session_.context().link().devicePath()),
             QString(), &session_}});
    QString error;
    if (!service->Start(&error)) {
        problem_ =
            QStringLiteral("Remote control is off: port %1 could not be opened on %2. "
                           "Another program may be using it; choose another port.")
                .arg(choice_.port)
                .arg(choice_.reach == RemoteReach::AllNetworks ? QStringLiteral("all networks")
                                                               : QStringLiteral("this computer"));
        emit changed();
        return false;
    }
    // Only a started service is kept; after each failure above service_ stays null, so on() is
    // false.
    service_ = std::move(service);
    // veltra on this machine then goes through the window instead of being refused.
    announced_ = session_.context().link().devicePath();
    // An empty device path is neither announced nor, in Withdraw, taken back.
    if (!announced_.empty())
        service::AnnounceService(announced_, service_->LocalUrl(), QStringLiteral("1"),
                                 service_->CertificateFingerprint());
    emit changed();
    return true;
}

QString RemoteControl::addressToType() const
{
    if (!service_)
        return {};
    const QString scheme =
        service_->options().tls ? QStringLiteral("https") : QStringLiteral("http");
    return QStringLiteral("%1://%2:%3/#code=%4")
        .arg(scheme, HostToType(choice_.reach))
        .arg(service_->port())
        .arg(QString::fromLatin1(code_));
}

QString RemoteControl::fingerprint() const
{
    return service_ ? service_->CertificateFingerprint() : QString();
}

} // namespace veltra
