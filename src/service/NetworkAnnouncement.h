#pragma once
// Services of this kind on the local network, through the Avahi daemon: one announced while an
// object of this class lives, and a look for those others announce. Announcing runs on a thread
// of Avahi's own, so the program's event loop never waits for the daemon.
#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace veltra::service {

// The mDNS service type every amplifier service is announced under.
inline constexpr char kServiceType[] = "_veltra._tcp";

class NetworkAnnouncement
{
public:
    // Announces name on port with the TXT record's key=value pairs; the daemon picks another
    // name when this one is taken. A missing daemon is no failure: error() says so.
    NetworkAnnouncement(QString name, quint16 port, std::map<QString, QString> txt);
    ~NetworkAnnouncement();
    NetworkAnnouncement(const NetworkAnnouncement&) = delete;
    NetworkAnnouncement& operator=(const NetworkAnnouncement&) = delete;

    // Why nothing is announced, empty while it is (or is about to be).
    QString error() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

struct AnnouncedService
{
    QString name;
    QString host;    // "studio.local"
    QString address; // "192.168.1.20"
    quint16 port = 0;
    std::map<QString, QString> txt;
};

// Every service of this kind announced on the network, looked for during at most waitMs; an
// error (no daemon) when nothing could be looked for.
std::vector<AnnouncedService> BrowseNetwork(int waitMs, QString* error);

} // namespace veltra::service
