#pragma once
// The window's part of the network service: while it is switched on, this program serves its
// amplifier (or, in the demonstration, its own values) to the web remote and to other programs,
// on this computer only or on every network, with the access code kept in the config folder.
// The choice is remembered, and the service comes back at the next start when it was on.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>
#include <string>

namespace veltra {

class Session;

namespace service {
class AmplifierService;
}

// Who may reach the service: programs on this computer, or every network it is on.
enum class RemoteReach
{
    Loopback,
    AllNetworks,
};

struct RemoteChoice
{
    static constexpr quint16 kDefaultPort = 7730;
    RemoteReach reach = RemoteReach::Loopback;
    quint16 port = kDefaultPort;
    // Both given: HTTPS and WSS only, with the user's certificate and its private key (PEM
    // files). Their paths are remembered, never what they hold.
    QString certificate;
    QString key;
};

class RemoteControl : public QObject
{
    Q_OBJECT
public:
    explicit RemoteControl(Session& session, QObject* parent = nullptr);
    ~RemoteControl() override;

    // The choice last made (remembered from the last run).
    RemoteChoice choice() const { return choice_; }

    // Serves as chosen; true when it listens. Otherwise problem() says why in a sentence.
    // The choice is remembered, and whether it is on.
    bool SwitchOn(RemoteChoice choice);
    void SwitchOff();
    // At start-up: on again when it was on as the program last ran. A failure leaves that
    // wish in place, so a port another program holds today is tried again next time.
    void Resume();

    bool on() const { return service_ != nullptr; }
    quint16 port() const;
    // Why the last switch on failed; empty when it did not.
    QString problem() const { return problem_; }
    // While on: the code every request carries.
    QByteArray accessCode() const { return on() ? code_ : QByteArray(); }
    // While on: what a user types, or a phone reads off the QR code,
    // http://HOST:PORT/#code=CODE; a browser never sends what follows '#' to any server,
    // the page takes the code from there.
    QString addressToType() const;
    // While on with a certificate: its SHA-256 fingerprint, to compare on the phone.
    QString fingerprint() const;

signals:
    void changed();

private:
    bool Listen();
    // Takes back the note that tells veltra this window serves the amplifier.
    void Withdraw();

    Session& session_;
    RemoteChoice choice_;
    std::unique_ptr<service::AmplifierService> service_;
    QByteArray code_;
    QString problem_;
    std::string announced_; // the device path noted for veltra, while serving
};

} // namespace veltra
