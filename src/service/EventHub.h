#pragma once
// The WebSocket clients of the service. A client names its amplifier in the address it
// connects to and sends the access code as its first message ({"code": CODE}) within a few
// seconds, or is closed. From then on it gets the whole state, then every change with its origin
// and sequence number, the link going and coming back (with the state again) and the progress of
// transfers. A client may set values too: {"set": {key: value, ...}, "id": N} is answered with
// {"type": "result", "id": N, ...}, as a PATCH would be; a refusal is "refused" and an edit the
// amplifier did not acknowledge "failed".
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <vector>

class QWebSocket;

namespace veltra {
class Session;
}

namespace veltra::service {

class EventHub : public QObject
{
    Q_OBJECT
public:
    EventHub(QByteArray code, qint64 maxMessageBytes, QObject* parent = nullptr);
    ~EventHub() override;

    // Sends the session's changes, link and progress to its clients.
    void Watch(Session& session);
    // A new client of session.
    void Add(std::unique_ptr<QWebSocket> socket, Session& session);
    int clients() const { return int(clients_.size()); }

private:
    struct Client;
    void Received(Client* client, const QString& message);
    void Remove(Client* client);
    void Broadcast(const Session& session, const QByteArray& message);

    QByteArray code_;
    qint64 maxMessageBytes_;
    std::vector<std::unique_ptr<Client>> clients_;
};

} // namespace veltra::service
