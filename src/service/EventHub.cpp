/*
 * Sends each watched session's events to its WebSocket clients. Watch links one session's value,
 * link, working-block and progress signals to Broadcast, which reaches only admitted clients of
 * that session. Add takes ownership of a socket, caps its message and frame sizes, and starts a
 * timer for the access code. The first text message must carry the code; if it matches, the client
 * is admitted and sent the whole state. After that, messages holding "set" go through SetValues
 * and are answered with the client's id. Disconnected clients are removed and their sockets
 * deleted later.
 */
#include "service/EventHub.h"

#include "service/AccessCode.h"
#include "service/ApiDocuments.h"
#include "session/Session.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QWebSocket>
#include <algorithm>

namespace veltra::service {
namespace {

// A client that sends no message within 5000 ms is closed with the close code below.
constexpr int kCodeWaitMs = 5000;
// Close codes of our own (4000-4999).
constexpr auto kNoCode = QWebSocketProtocol::CloseCode(4401);

} // namespace

// Clients are owned by clients_ through unique_ptr. The raw pointer that the lambdas capture stays
// valid until Remove erases the entry.
struct EventHub::Client
{
    std::unique_ptr<QWebSocket> socket;
    Session* session = nullptr;
    bool admitted = false;
    QTimer codeWait;
};

EventHub::EventHub(QByteArray code, qint64 maxMessageBytes, QObject* parent)
    : QObject(parent), code_(std::move(code)), maxMessageBytes_(maxMessageBytes)
{
}

EventHub::~EventHub()
{
    // Disconnecting the sockets from this hub first keeps their signals, such as disconnected,
    // from reaching Remove while the hub is being destroyed.
    for (auto& client : clients_)
        client->socket->disconnect(this);
}

void EventHub::Watch(Session& session)
{
    connect(&session.values(), &ValueModel::changed, this,
            [this, &session](const QStringList& keys, Origin origin, quint64 sequence) {
                Broadcast(session, ChangedMessage(session, keys, origin, sequence));
            });
    connect(&session.linkWatch(), &LinkWatch::offlineChanged, this,
            [this, &session](bool offline) { Broadcast(session, LinkMessage(!offline)); });
    // Found again: what the amplifier runs now, whole.
    connect(&session, &Session::workingBlockApplied, this,
            [this, &session] { Broadcast(session, StateMessage(session)); });
    connect(&session, &Session::progressChanged, this,
            [this, &session](bool visible, int value, int maximum) {
                Broadcast(session, ProgressMessage(visible, value, maximum));
            });
}

void EventHub::Add(std::unique_ptr<QWebSocket> socket, Session& session)
{
    auto client = std::make_unique<Client>();
    Client* c = client.get();
    c->socket = std::move(socket);
    c->session = &session;
    // Both limits are set to maxMessageBytes, so the socket itself refuses a larger message.
    c->socket->setMaxAllowedIncomingMessageSize(quint64(maxMessageBytes_));
    c->socket->setMaxAllowedIncomingFrameSize(quint64(maxMessageBytes_));
    connect(c->socket.get(), &QWebSocket::textMessageReceived, this,
            [this, c](const QString& message) { Received(c, message); });
    connect(c->socket.get(), &QWebSocket::binaryMessageReceived, this,
            [c] { c->socket->close(QWebSocketProtocol::CloseCodeDatatypeNotSupported); });
    connect(c->socket.get(), &QWebSocket::disconnected, this, [this, c] { Remove(c); });
    c->codeWait.setSingleShot(true);
    connect(&c->codeWait, &QTimer::timeout, this,
            [c] { c->socket->close(kNoCode, QStringLiteral("no access code")); });
    c->codeWait.start(kCodeWaitMs);
    clients_.push_back(std::move(client));
}

void EventHub::Remove(Client* client)
{
    const auto it = std::find_if(clients_.begin(), clients_.end(),
                                 [client](const auto& c) { return c.get() == client; });
    if (it == clients_.end())
        return;
    // Deleted later: this may run inside one of the socket's own signals.
    (*it)->socket.release()->deleteLater();
    clients_.erase(it);
}

void EventHub::Received(Client* client, const QString& message)
{
    // Text that is not a JSON object gives an empty object, which has neither a code nor a set.
    const QJsonObject object = QJsonDocument::fromJson(message.toUtf8()).object();
    if (!client->admitted) {
        // The timer is stopped by the first message, right or wrong; a wrong code closes the
        // client at once.
        client->codeWait.stop();
        if (!SameCode(object.value(QStringLiteral("code")).toString().toUtf8(), code_)) {
            client->socket->close(kNoCode, QStringLiteral("wrong access code"));
            return;
        }
        client->admitted = true;
        client->socket->sendTextMessage(QString::fromUtf8(StateMessage(*client->session)));
        return;
    }
    // An admitted client's messages without "set" are ignored.
    if (!object.contains(QStringLiteral("set")))
        return;
    const QJsonValue id = object.value(QStringLiteral("id"));
    // Setting sends to the amplifier and lets events run meanwhile: the client may go.
    QPointer<QWebSocket> socket = client->socket.get();
    const SetResult result =
        SetValues(*client->session, QJsonDocument(object.value(QStringLiteral("set")).toObject())
                                        .toJson(QJsonDocument::Compact));
    // If the socket was deleted while SetValues waited, the QPointer is null and the reply is
    // dropped.
    if (!socket)
        return;
    QJsonObject reply = QJsonDocument::fromJson(result.document).object();
    // Done maps to "result", Refused to "refused" and Unconfirmed to "failed"; the client's id is
    // echoed so that it can match the reply to its request.
    reply.insert(QStringLiteral("type"),
                 result.kind == SetResult::Kind::Done      ? QStringLiteral("result")
                 : result.kind == SetResult::Kind::Refused ? QStringLiteral("refused")
                                                           : QStringLiteral("failed"));
    reply.insert(QStringLiteral("id"), id);
    socket->sendTextMessage(QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
}

void EventHub::Broadcast(const Session& session, const QByteArray& message)
{
    const QString text = QString::fromUtf8(message);
    // Only clients that are admitted and bound to this same session receive the message.
    for (const auto& client : clients_)
        if (client->admitted && client->session == &session)
            client->socket->sendTextMessage(text);
}

} // namespace veltra::service
