#pragma once
// The amplifiers of this process on the network: an HTTP/JSON API (version 1), a WebSocket of
// events per amplifier, and the web remote's page. Every API request carries the access code
// (Authorization: Bearer CODE; on the WebSocket the first message {"code": CODE}); the Host and
// Origin headers are checked, and bodies, messages, clients and request rates are limited, each
// refusal with its HTTP status. It listens on loopback unless told otherwise.
//
//   GET   /api/v1/amplifiers                       id, path, firmware, link
//   GET   /api/v1/amplifiers/{id}/state            the document of `veltra status --json`
//                                                  (?format=text: what `veltra status` prints)
//   GET   /api/v1/amplifiers/{id}/values/{key}     one value: key, value, unit, text
//   PATCH /api/v1/amplifiers/{id}/values           {key: value, ...}: all taken or none
//   GET   /api/v1/amplifiers/{id}/presets          current preset and names (?format=text)
//   POST  /api/v1/amplifiers/{id}/presets/{n}/recall
//   POST  /api/v1/amplifiers/{id}/presets/{n}/store {"name": NAME}
//   GET   /api/v1/amplifiers/{id}/response?channel=1|2   the graph's curve, [[hz, db], ...]
//   POST  /api/v1/amplifiers/{id}/eq/import?channel=1|2|both[&fit=1][&dry-run=1]
//                                                  filter text: the preview, applied unless a
//                                                  dry run
//   GET   /api/v1/amplifiers/{id}/eq/export?channel=1|2[&format=rew|apo]   filter text
//   POST  /api/v1/amplifiers/{id}/eq/ab/hold?channel=1|2&slot=a|b   A/B compare: hold the bands
//   POST  /api/v1/amplifiers/{id}/eq/ab/switch?channel=1|2          send the other held setting
//   POST  /api/v1/amplifiers/{id}/retrieve        the working settings read again: the state
//   GET   /api/v1/amplifiers/{id}/effect          the whole database read from the amplifier
//   PUT   /api/v1/amplifiers/{id}/effect          a database file uploaded and read back
//   WS    /api/v1/amplifiers/{id}/events           state, then every change, with origin and
//                                                  sequence number; link and progress
//   GET   /, /app.js, /style.css, /openapi.json    the web remote and the API's description
#include "service/EventHub.h"
#include "service/NetworkAnnouncement.h"
#include "service/RequestPolicy.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHostAddress>
#include <QHttpServerResponder>
#include <QSslConfiguration>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QHttpServerRequest;
class QTcpSocket;

namespace veltra {
class Session;
}

namespace veltra::service {

struct ServedAmplifier
{
    QString id;       // "1", "2", ... in the order found
    QString path;     // the device it is reached through
    QString firmware; // the firmware's file name, when known
    Session* session = nullptr;
};

struct ServiceOptions
{
    QByteArray accessCode;
    QHostAddress address = QHostAddress::LocalHost;
    quint16 port = 0;                      // 0: any free port
    int maxClients = 64;                   // WebSocket clients at once
    qint64 maxBodyBytes = 2 * 1024 * 1024; // a filter file of 1 MiB, in JSON
    qint64 maxMessageBytes = 64 * 1024;    // one WebSocket message
    double requestsPerSecond = 100;        // per client address, after a burst of
    double requestBurst = 400;
    // Given: HTTPS and WSS only, with the user's certificate (see TlsFiles).
    std::optional<QSslConfiguration> tls;
};

class AmplifierService : public QAbstractHttpServer
{
    Q_OBJECT
public:
    AmplifierService(ServiceOptions options, std::vector<ServedAmplifier> amplifiers,
                     QObject* parent = nullptr);
    ~AmplifierService() override;

    // Starts listening; false with error set when the address cannot be had. On a network
    // address each amplifier is announced on the network too (nothing is, on loopback).
    bool Start(QString* error);
    // What keeps the announcements from the network, empty while they stand or when there
    // are none to make.
    QString AnnouncementError() const;
    quint16 port() const { return port_; }
    const ServiceOptions& options() const { return options_; }
    // The address users type: http://ADDRESS:PORT/ (https with TLS)
    QString Url() const;
    // The address a program on this machine uses (loopback when listening on every network).
    QString LocalUrl() const;
    // With TLS, the fingerprint of the certificate the service shows; empty without.
    QString CertificateFingerprint() const;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    using Status = QHttpServerResponder::StatusCode;
    static void Reply(const QHttpServerRequest& request, QTcpSocket* socket,
                      const QByteArray& document, Status status);
    static void Refuse(const QHttpServerRequest& request, QTcpSocket* socket, Status status,
                       const QString& why);
    static void ReplyText(const QHttpServerRequest& request, QTcpSocket* socket,
                          const QByteArray& text);
    void Api(const QHttpServerRequest& request, QTcpSocket* socket, const QStringList& parts);
    void ServeFile(const QHttpServerRequest& request, QTcpSocket* socket, const QString& name);
    // A/B compare of a channel's equaliser: hold?channel=&slot=a|b, switch?channel=.
    void CompareEqualiser(const QHttpServerRequest& request, QTcpSocket* socket, Session& session,
                          const QString& action);
    // Runs step (a recall, a retrieval), then waits for the working block the amplifier sends
    // after it; false when none comes or no amplifier is connected.
    static bool WorkingBlockAfter(Session& session, const std::function<void()>& step);
    // Waits for the working-block retrieval that follows a whole transfer; false when it fails.
    static bool AfterwardsTheWorkingBlock(Session& session);
    // The whole database read from the amplifier, as a file.
    void DownloadEffect(const QHttpServerRequest& request, QTcpSocket* socket, Session& session);
    // A database file uploaded to the amplifier and read back.
    void UploadEffect(const QHttpServerRequest& request, QTcpSocket* socket, Session& session);
    ServedAmplifier* Find(const QString& id);
    QString Scheme() const;
    void TakeWebSockets();

    ServiceOptions options_;
    std::vector<ServedAmplifier> amplifiers_;
    RequestPolicy policy_;
    RateLimit rate_;
    EventHub events_;
    quint16 port_ = 0;
    std::vector<std::unique_ptr<NetworkAnnouncement>> announcements_;
};

} // namespace veltra::service
