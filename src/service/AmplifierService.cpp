/*
 * Serves the amplifier sessions over HTTP or HTTPS and over WebSockets. handleRequest checks host,
 * origin, request rate and body size on every request. It then either serves a built-in web file,
 * leaves an event-stream upgrade to the WebSocket server, or, when the bearer access code matches,
 * hands the path to Api. Api routes to the handler for one amplifier and one action. Handlers that
 * change what the amplifier runs refuse while a transfer holds the session. Otherwise they start a
 * session step and wait in a SessionWait until a session signal ends it or the time limit given to
 * Run passes. Those waits run events, so the client may disconnect meanwhile; each such handler
 * keeps a QPointer to the socket and writes nothing once it is gone.
 */
#include "service/AmplifierService.h"

#include "service/AccessCode.h"
#include "service/ApiDocuments.h"
#include "service/Confirmation.h"
#include "service/FilterDocuments.h"
#include "service/SessionWait.h"
#include "service/TlsFiles.h"
#include "session/Session.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSysInfo>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QWebSocket>
#include <algorithm>
#include <iterator>

namespace veltra::service {
namespace {

using Status = QHttpServerResponder::StatusCode;
using Method = QHttpServerRequest::Method;

// A recall or retrieval of the working block; the whole database takes longer.
constexpr int kTransferWaitMs = 20000;
// A database read or upload moves the whole image, so it gets six times the limit of a
// working-block transfer.
constexpr int kDatabaseWaitMs = 120000;

const QByteArray kJson = "application/json";

// One servable web file: its name under the resource folder and the Content-Type it is sent with.
// kWebFiles is both the list of paths handleRequest answers and the type lookup in ServeFile.
struct WebFile
{
    const char* name;
    const char* type;
};
constexpr WebFile kWebFiles[] = {
    {"index.html", "text/html; charset=utf-8"},
    {"app.js", "text/javascript; charset=utf-8"},
    {"style.css", "text/css; charset=utf-8"},
    {"openapi.json", "application/json"},
};

bool WantsWebSocket(const QHttpServerRequest& request)
{
    // Any Upgrade header containing "websocket", in any letter case, counts as an upgrade request.
    return request.value("upgrade").toLower().contains("websocket");
}

// The code of "Authorization: Bearer CODE".
QByteArray BearerCode(const QHttpServerRequest& request)
{
    const QByteArray value = request.value("authorization").trimmed();
    // "Bearer " is seven characters, so mid(7) keeps only the code. Another scheme or a missing
    // header gives an empty code, which SameCode never accepts.
    return value.startsWith("Bearer ") ? value.mid(7).trimmed() : QByteArray();
}

} // namespace

void AmplifierService::Reply(const QHttpServerRequest& request, QTcpSocket* socket,
                             const QByteArray& document, Status status)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    // no-store keeps browsers and proxies from reusing an amplifier state that may change at any
    // moment.
    responder.write(document, {{"Content-Type", kJson}, {"Cache-Control", "no-store"}}, status);
}

void AmplifierService::ReplyText(const QHttpServerRequest& request, QTcpSocket* socket,
                                 const QByteArray& text)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.write(text,
                    {{"Content-Type", "text/plain; charset=utf-8"}, {"Cache-Control", "no-store"}},
                    Status::Ok);
}

void AmplifierService::Refuse(const QHttpServerRequest& request, QTcpSocket* socket, Status status,
                              const QString& why)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    // A 401 carries WWW-Authenticate: Bearer, as HTTP requires for that status; other refusals
    // send only the JSON error.
    if (status == Status::Unauthorized)
        responder.write(ErrorDocument(why),
                        {{"Content-Type", kJson}, {"WWW-Authenticate", "Bearer"}}, status);
    else
        responder.write(ErrorDocument(why), {{"Content-Type", kJson}}, status);
}

AmplifierService::AmplifierService(ServiceOptions options, std::vector<ServedAmplifier> amplifiers,
                                   QObject* parent)
    : QAbstractHttpServer(parent), options_(std::move(options)), amplifiers_(std::move(amplifiers)),
      policy_(options_.address), rate_(options_.requestsPerSecond, options_.requestBurst),
      events_(options_.accessCode, options_.maxMessageBytes)
{
    // Each served session is handed to events_ at construction, before any client can connect.
    for (ServedAmplifier& a : amplifiers_)
        events_.Watch(*a.session);
    // The WebSocket server raises this signal once an upgrade that handleRequest left unanswered
    // has completed.
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this,
            &AmplifierService::TakeWebSockets);
}

AmplifierService::~AmplifierService() = default;

bool AmplifierService::Start(QString* error)
{
    // TLS is set up before listen, so the listener uses it from the first connection.
    if (options_.tls)
        sslSetup(*options_.tls);
    // port_ keeps the port that listen reports; zero means it failed.
    port_ = listen(options_.address, options_.port);
    if (port_ == 0) {
        if (error)
            *error = QStringLiteral("cannot listen on %1:%2")
                         .arg(options_.address.toString())
                         .arg(options_.port);
        return false;
    }
    // Announcements go out only when the service listens beyond loopback, one per amplifier. Each
    // carries the amplifier's id, device path, firmware, API path and scheme, so a client on the
    // network can find it.
    if (!options_.address.isLoopback())
        for (const ServedAmplifier& a : amplifiers_)
            announcements_.push_back(std::make_unique<NetworkAnnouncement>(
                QStringLiteral("VELTRA amplifier %1 on %2").arg(a.id, QSysInfo::machineHostName()),
                port_,
                std::map<QString, QString>{{"id", a.id},
                                           {"path", a.path},
                                           {"firmware", a.firmware},
                                           {"api", "/api/v1/amplifiers/" + a.id},
                                           {"scheme", Scheme()}}));
    return true;
}

QString AmplifierService::AnnouncementError() const
{
    // Returns the first error any announcement reports, or an empty string when none failed.
    for (const auto& a : announcements_)
        if (!a->error().isEmpty())
            return a->error();
    return {};
}

QString AmplifierService::Url() const
{
    const QString host = options_.address.protocol() == QAbstractSocket::IPv6Protocol
                             ? "[" + options_.address.toString() + "]"
                             : options_.address.toString();
    return QStringLiteral("%1://%2:%3/").arg(Scheme(), host).arg(port_);
}

QString AmplifierService::LocalUrl() const
{
    const QHostAddress any[] = {QHostAddress(QHostAddress::Any),
                                QHostAddress(QHostAddress::AnyIPv4),
                                QHostAddress(QHostAddress::AnyIPv6)};
    if (std::find(std::begin(any), std::end(any), options_.address) != std::end(any))
        return QStringLiteral("%1://127.0.0.1:%2/").arg(Scheme()).arg(port_);
    return Url();
}

QString AmplifierService::Scheme() const
{
    return options_.tls ? QStringLiteral("https") : QStringLiteral("http");
}

QString AmplifierService::CertificateFingerprint() const
{
    // Without TLS there is no certificate, so the fingerprint is empty.
    return options_.tls ? Fingerprint(options_.tls->localCertificate()) : QString();
}

ServedAmplifier* AmplifierService::Find(const QString& id)
{
    // Returns the first amplifier with that id, or null, which the callers turn into a 404 or a
    // closed socket.
    for (ServedAmplifier& a : amplifiers_)
        if (a.id == id)
            return &a;
    return nullptr;
}

bool AmplifierService::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // The checks run in this order: Host, Origin, rate, size. Returning true after a refusal stops
    // any other handler from answering, and only requests that pass Host and Origin count against
    // the rate.
    const QByteArray host = request.value("host");
    if (!policy_.HostAllowed(host)) {
        Refuse(request, socket, Status::Forbidden, QStringLiteral("unknown Host"));
        return true;
    }
    if (!policy_.OriginAllowed(request.value("origin"), host)) {
        Refuse(request, socket, Status::Forbidden, QStringLiteral("foreign Origin"));
        return true;
    }
    if (!rate_.Take(request.remoteAddress(), QDateTime::currentMSecsSinceEpoch())) {
        Refuse(request, socket, Status::TooManyRequests, QStringLiteral("too many requests"));
        return true;
    }
    // Both the received body and the declared Content-Length are checked, so an oversized upload
    // is refused whichever one shows it.
    if (request.body().size() > options_.maxBodyBytes ||
        request.value("content-length").toLongLong() > options_.maxBodyBytes) {
        Refuse(request, socket, Status::PayloadTooLarge, QStringLiteral("body too large"));
        return true;
    }
    const QString path = request.url().path();
    // "/api/v1/amplifiers/X/state" splits into api, v1, amplifiers, X, state. Empty parts are
    // skipped, so doubled slashes do not change the route.
    const QStringList parts = path.split('/', Qt::SkipEmptyParts);
    if (WantsWebSocket(request)) {
        // Taken over by the WebSocket server when nothing is written here.
        const bool events = parts.size() == 5 && parts[0] == "api" && parts[1] == "v1" &&
                            parts[2] == "amplifiers" && Find(parts[3]) && parts[4] == "events";
        // For a valid event path with room for another client, nothing is written and true is
        // returned, which leaves the upgrade to the WebSocket server and TakeWebSockets.
        if (!events)
            Refuse(request, socket, Status::NotFound, QStringLiteral("no such event stream"));
        else if (events_.clients() >= options_.maxClients)
            Refuse(request, socket, Status::ServiceUnavailable, QStringLiteral("too many clients"));
        return true;
    }
    // The bare root serves the same page as /index.html.
    if (request.method() == Method::Get && (path == "/" || path == "/index.html")) {
        ServeFile(request, socket, QStringLiteral("index.html"));
        return true;
    }
    // Only GET requests and only the names in kWebFiles reach ServeFile, so no path taken from the
    // request ever becomes a file name.
    for (const WebFile& file : kWebFiles)
        if (request.method() == Method::Get && path == QLatin1String("/") + file.name) {
            ServeFile(request, socket, QString::fromLatin1(file.name));
            return true;
        }
    // Every path under /api/v1 with at least one more part needs the access code, on loopback too.
    // Shorter paths return false and end in missingHandler.
    if (parts.size() >= 3 && parts[0] == "api" && parts[1] == "v1") {
        if (!SameCode(BearerCode(request), options_.accessCode)) {
            Refuse(request, socket, Status::Unauthorized,
                   QStringLiteral("the access code is missing or wrong"));
            return true;
        }
        // mid(2) drops "api" and "v1", so Api sees "amplifiers" first.
        Api(request, socket, parts.mid(2));
        return true;
    }
    return false;
}

void AmplifierService::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    Refuse(request, socket, Status::NotFound, QStringLiteral("not found"));
}

void AmplifierService::ServeFile(const QHttpServerRequest& request, QTcpSocket* socket,
                                 const QString& name)
{
    // The ":/" prefix reads from the program's compiled-in Qt resources, not from the disk.
    QFile file(QStringLiteral(":/veltra/web/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        Refuse(request, socket, Status::NotFound, QStringLiteral("not found"));
        return;
    }
    QByteArray type = "application/octet-stream";
    // Any name not in kWebFiles keeps the generic binary type.
    for (const WebFile& f : kWebFiles)
        if (name == QLatin1String(f.name))
            type = f.type;
    QHttpServerResponder responder = makeResponder(request, socket);
    // The page runs only what it brings itself.
    responder.write(file.readAll(),
                    {{"Content-Type", type},
                     {"Content-Security-Policy",
                      "default-src 'self'; connect-src 'self' ws: wss:; img-src 'self' data:"},
                     {"X-Content-Type-Options", "nosniff"},
                     {"Cache-Control", "no-cache"}},
                    Status::Ok);
}

void AmplifierService::Api(const QHttpServerRequest& request, QTcpSocket* socket,
                           const QStringList& parts)
{
    const Method method = request.method();
    // GET /api/v1/amplifiers lists every served amplifier; any other method gets 405.
    if (parts == QStringList{"amplifiers"}) {
        if (method != Method::Get)
            return Refuse(request, socket, Status::MethodNotAllowed, QStringLiteral("GET only"));
        return Reply(request, socket, AmplifiersDocument(amplifiers_), Status::Ok);
    }
    // Every other route needs at least amplifiers/ID/action.
    if (parts.size() < 3 || parts[0] != "amplifiers")
        return Refuse(request, socket, Status::NotFound, QStringLiteral("not found"));
    ServedAmplifier* amplifier = Find(parts[1]);
    if (!amplifier)
        return Refuse(request, socket, Status::NotFound, QStringLiteral("no such amplifier"));
    Session& session = *amplifier->session;
    const QString what = parts[2];
    const auto wrongMethod = [&] {
        Refuse(request, socket, Status::MethodNotAllowed, QStringLiteral("method not allowed"));
    };

    // format=text changes only the state and presets replies; the export below reads format as a
    // filter-file format instead.
    const bool asText = request.query().queryItemValue(QStringLiteral("format")) == "text";
    if (what == "state" && parts.size() == 3) {
        if (method != Method::Get)
            return wrongMethod();
        if (asText)
            return ReplyText(request, socket, StateText(session));
        return Reply(request, socket, StateDocument(session), Status::Ok);
    }
    if (what == "values" && parts.size() == 4) {
        if (method != Method::Get)
            return wrongMethod();
        // An empty document means the key is not known.
        const QByteArray value = ValueDocument(session, parts[3]);
        if (value.isEmpty())
            return Refuse(request, socket, Status::NotFound, QStringLiteral("unknown key"));
        return Reply(request, socket, value, Status::Ok);
    }
    if (what == "response" && parts.size() == 3) {
        if (method != Method::Get)
            return wrongMethod();
        const QString channel = request.query().queryItemValue(QStringLiteral("channel"));
        // A missing or other channel gets 400 before any work is done.
        if (channel != "1" && channel != "2")
            return Refuse(request, socket, Status::BadRequest,
                          QStringLiteral("channel must be 1 or 2"));
        return Reply(request, socket, ResponseDocument(session, channel.toInt()), Status::Ok);
    }
    if (what == "presets" && parts.size() == 3) {
        if (method != Method::Get)
            return wrongMethod();
        if (asText)
            return ReplyText(request, socket, PresetsText(session));
        return Reply(request, socket, PresetsDocument(session), Status::Ok);
    }
    const QUrlQuery query = request.query();
    if (what == "eq" && parts.size() == 4 && parts[3] == "export") {
        if (method != Method::Get)
            return wrongMethod();
        // Without a format the export defaults to "rew". A non-200 answer carries a JSON error
        // passed on with its own status; a success is the filter file as plain text.
        const FilterAnswer exported =
            ExportFilters(session, query.queryItemValue(QStringLiteral("channel")),
                          query.queryItemValue(QStringLiteral("format")).isEmpty()
                              ? QStringLiteral("rew")
                              : query.queryItemValue(QStringLiteral("format")));
        if (exported.status != 200)
            return Reply(request, socket, exported.body, Status(exported.status));
        return ReplyText(request, socket, exported.body);
    }
    // Edits and preset steps change what the amplifier runs: not while a transfer holds it.
    const bool changes =
        (what == "values" && parts.size() == 3) || (what == "presets" && parts.size() == 5) ||
        (what == "retrieve" && parts.size() == 3) || (what == "effect" && parts.size() == 3) ||
        (what == "eq" && parts.size() == 4 && parts[3] == "import") ||
        (what == "eq" && parts.size() == 5 && parts[3] == "ab");
    // Routes not listed as changing anything and not answered above are unknown, and get 404
    // before the busy check is made.
    if (!changes)
        return Refuse(request, socket, Status::NotFound, QStringLiteral("not found"));
    // A running transfer gives 409 at once rather than queueing the change.
    if (session.context().locks().busy())
        return Refuse(request, socket, Status::Conflict,
                      QStringLiteral("the amplifier is busy with a transfer"));
    // The steps below run events while they wait for the amplifier: the client may go meanwhile.
    QPointer<QTcpSocket> alive(socket);

    if (what == "values") {
        if (method != Method::Patch)
            return wrongMethod();
        // Invalid JSON, or JSON that is not an object, is refused before SetValues sees it.
        if (!QJsonDocument::fromJson(request.body()).isObject())
            return Refuse(request, socket, Status::BadRequest,
                          QStringLiteral("the body must be a JSON object {key: value}"));
        // Done maps to 200, Refused to 422, and any other result to 502.
        const SetResult result = SetValues(session, request.body());
        if (alive)
            Reply(request, socket, result.document,
                  result.kind == SetResult::Kind::Done      ? Status::Ok
                  : result.kind == SetResult::Kind::Refused ? Status::UnprocessableEntity
                                                            : Status::BadGateway);
        return;
    }

    if (what == "retrieve") {
        if (method != Method::Post)
            return wrongMethod();
        // The retrieval is asked for only while connected. Disconnected, WorkingBlockAfter returns
        // false without waiting, and the client gets 502.
        const bool retrieved = WorkingBlockAfter(session, [&] {
            if (session.connected())
                session.RetrieveWorkingBlockNow();
        });
        if (!alive)
            return;
        if (!retrieved)
            return Refuse(request, socket, Status::BadGateway,
                          QStringLiteral("the amplifier did not send its settings"));
        return Reply(request, socket, StateDocument(session), Status::Ok);
    }
    // The changes check allows eq routes only with four or five parts, so parts[3] exists here,
    // and "ab" comes only with the five-part form.
    if (what == "eq" && parts[3] == "ab") {
        if (method != Method::Post)
            return wrongMethod();
        return CompareEqualiser(request, socket, session, parts[4]);
    }
    if (what == "eq") {
        if (method != Method::Post)
            return wrongMethod();
        // Only "1" or "true" set a flag; an absent or other value leaves it off.
        const auto flag = [&](const char* name) {
            const QString v = query.queryItemValue(QString::fromLatin1(name));
            return v == "1" || v == "true";
        };
        // With dry-run set, the import is asked to report without changing the amplifier.
        const FilterAnswer imported =
            ImportFilters(session, request.body(), query.queryItemValue(QStringLiteral("channel")),
                          flag("fit"), flag("dry-run"));
        if (alive)
            Reply(request, socket, imported.body, Status(imported.status));
        return;
    }
    // GET reads the amplifier's database and PUT sends one; other methods get 405.
    if (what == "effect") {
        if (method == Method::Get)
            return DownloadEffect(request, socket, session);
        if (method == Method::Put)
            return UploadEffect(request, socket, session);
        return wrongMethod();
    }

    // The only route left is presets/N/action. N outside 1..10 gets 404 before the method is
    // checked.
    bool isNumber = false;
    const int preset = parts[3].toInt(&isNumber);
    if (!isNumber || preset < 1 || preset > 10)
        return Refuse(request, socket, Status::NotFound, QStringLiteral("presets are 1 to 10"));
    if (method != Method::Post)
        return wrongMethod();
    if (parts[4] == "recall") {
        // Connected, the amplifier's answer is the working block it now runs.
        const bool answered = WorkingBlockAfter(session, [&] { session.RecallPreset(preset); });
        if (!alive)
            return;
        if (!answered)
            return Refuse(request, socket, Status::BadGateway,
                          QStringLiteral("the amplifier did not answer the recall"));
        return Reply(request, socket, PresetsDocument(session), Status::Ok);
    }
    if (parts[4] == "store") {
        // An unparsable body gives an empty object, so a missing name is refused the same way.
        const QJsonObject body = QJsonDocument::fromJson(request.body()).object();
        const QJsonValue name = body.value(QStringLiteral("name"));
        // The length is counted after conversion to Latin-1, at most 16.
        if (!name.isString() || name.toString().toLatin1().size() > 16)
            return Refuse(
                request, socket, Status::BadRequest,
                QStringLiteral("the body must be {\"name\": NAME}, at most 16 characters"));
        bool confirmed = true;
        FileResult stored = FileResult::Success();
        {
            // The scope limits the Confirmation to the store alone, and AllConfirmed is read
            // before it ends.
            const Confirmation confirmation(session.context());
            stored = session.StorePreset(preset, name.toString());
            confirmed = confirmation.AllConfirmed();
        }
        if (!alive)
            return;
        // A failed store gives 500. A store that was not confirmed, or a lost connection, gives
        // 502.
        if (!stored)
            return Refuse(request, socket, Status::InternalServerError,
                          QStringLiteral("preset %1 was not stored: %2")
                              .arg(preset)
                              .arg(QString::fromStdString(stored.error())));
        if (!confirmed || !session.connected())
            return Refuse(
                request, socket, Status::BadGateway,
                QStringLiteral("the amplifier did not confirm the store of preset %1").arg(preset));
        return Reply(request, socket, PresetsDocument(session), Status::Ok);
    }
    Refuse(request, socket, Status::NotFound, QStringLiteral("not found"));
}

void AmplifierService::CompareEqualiser(const QHttpServerRequest& request, QTcpSocket* socket,
                                        Session& session, const QString& action)
{
    const QUrlQuery query = request.query();
    const QString channel = query.queryItemValue(QStringLiteral("channel"));
    if (channel != "1" && channel != "2")
        return Refuse(request, socket, Status::BadRequest,
                      QStringLiteral("channel must be 1 or 2"));
    // Channel 1 or 2 becomes equaliser group 0 or 1.
    const int group = channel.toInt() - 1;
    EqCompare& compare = session.compare();
    // Replies {"heard": "a", "b" or null, "ready": true or false} for the group. Both hold and
    // switch end with it.
    const auto answer = [&] {
        const std::optional<EqCompare::Slot> heard = compare.heard(group);
        const QByteArray slot = !heard ? "null" : *heard == EqCompare::Slot::A ? "\"a\"" : "\"b\"";
        Reply(request, socket,
              "{\"heard\": " + slot + ", \"ready\": " + (compare.ready(group) ? "true" : "false") +
                  "}\n",
              Status::Ok);
    };
    if (action == "hold") {
        const QString slot = query.queryItemValue(QStringLiteral("slot"));
        if (slot != "a" && slot != "b")
            return Refuse(request, socket, Status::BadRequest,
                          QStringLiteral("slot must be a or b"));
        // Keeps the group's present equaliser as slot A or B.
        compare.Hold(slot == "a" ? EqCompare::Slot::A : EqCompare::Slot::B, group);
        return answer();
    }
    if (action != "switch")
        return Refuse(request, socket, Status::NotFound, QStringLiteral("not found"));
    // Switching needs both slots held; otherwise 409.
    if (!compare.ready(group))
        return Refuse(request, socket, Status::Conflict,
                      QStringLiteral("hold two settings of the equaliser first (A and B)"));
    QPointer<QTcpSocket> alive(socket);
    bool confirmed = true;
    {
        const Confirmation confirmation(session.context());
        // The switch is marked as coming from the network, and the Confirmation scope records
        // whether the amplifier confirmed the bands it sent.
        compare.Switch(group, Origin::Network);
        confirmed = confirmation.AllConfirmed();
    }
    if (!alive)
        return;
    if (!confirmed)
        return Refuse(request, socket, Status::BadGateway,
                      QStringLiteral("the amplifier did not confirm the bands"));
    answer();
}

bool AmplifierService::WorkingBlockAfter(Session& session, const std::function<void()>& step)
{
    SessionWait wait(session);
    // Connecting before step catches a working block that arrives during step. With wait as the
    // context, the connection ends when wait is destroyed.
    connect(&session, &Session::workingBlockApplied, &wait, [&] { wait.End(true); });
    step();
    // Disconnected, it returns false without waiting.
    return session.connected() && wait.Run(kTransferWaitMs);
}

bool AmplifierService::AfterwardsTheWorkingBlock(Session& session)
{
    // The amplifier's working block follows a whole transfer; until it is here the session is
    // busy and the state not yet what the amplifier runs.
    SessionWait wait(session);
    connect(&session, &Session::workingBlockApplied, &wait, [&] { wait.End(true); });
    // When no transfer holds the session, the wait is ended before Run; otherwise
    // workingBlockApplied ends it.
    if (!session.context().locks().busy())
        wait.End(true);
    return wait.Run(kTransferWaitMs);
}

void AmplifierService::DownloadEffect(const QHttpServerRequest& request, QTcpSocket* socket,
                                      Session& session)
{
    QPointer<QTcpSocket> alive(socket);
    // The read replaces this program's copy of the image, whose preset names the amplifier
    // never learns: they are kept, in the copy and in the file sent.
    ParameterImage& image = session.image();
    // The preset names are kept only if this program already has its own image file.
    const bool ownCopy = QFileInfo::exists(QString::fromStdString(image.filePath()));
    // The names are copied before the read, which replaces the image.
    const std::string names = image.PresetNameTable();
    SessionWait wait(session);
    connect(&session, &Session::imageRetrieved, &wait, [&](bool saved) { wait.End(saved); });
    // Three steps chained with &&: start the read, wait for imageRetrieved with a saved image,
    // then wait for the working block. The first that fails skips the rest.
    const bool read =
        session.RetrieveImage() && wait.Run(kDatabaseWaitMs) && AfterwardsTheWorkingBlock(session);
    if (!alive)
        return;
    if (!read)
        return Refuse(request, socket, Status::BadGateway,
                      QStringLiteral("the amplifier's database could not be read"));
    // The names are written back before the file is opened, so the download carries them.
    if (ownCopy)
        if (const FileResult kept = image.RestorePresetNameTable(names); !kept)
            return Refuse(request, socket, Status::InternalServerError,
                          QStringLiteral("the preset names could not be kept: ") +
                              QString::fromStdString(kept.error()));
    // The body sent is the session's image file as it stands after the read and the restored
    // names.
    QFile file(session.imageFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return Refuse(request, socket, Status::InternalServerError,
                      QStringLiteral("the database read could not be opened: ") +
                          file.errorString());
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.write(file.readAll(),
                    {{"Content-Type", "application/octet-stream"},
                     {"Content-Disposition", "attachment; filename=\"amplifier.VELTRA\""},
                     {"Cache-Control", "no-store"}},
                    Status::Ok);
}

void AmplifierService::UploadEffect(const QHttpServerRequest& request, QTcpSocket* socket,
                                    Session& session)
{
    // Without a connection nothing is written and the client gets 502 at once.
    if (!session.connected())
        return Refuse(request, socket, Status::BadGateway,
                      QStringLiteral("the amplifier is not connected"));
    // The body becomes a file of its own, checked and taken as the window takes a chosen one.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("upload.VELTRA"));
    QFile file(path);
    // A folder that could not be made, a short write or a failed flush gives 500.
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly) ||
        file.write(request.body()) != request.body().size() || !file.flush())
        return Refuse(request, socket, Status::InternalServerError,
                      QStringLiteral("the uploaded file could not be kept"));
    // The file is closed before LoadEffectFile reads it, so it holds the whole body.
    file.close();
    QPointer<QTcpSocket> alive(socket);
    SessionWait wait(session);
    // Both signals are connected before LoadEffectFile, so an end that arrives during that call is
    // not missed. A verification that found a difference, or an upload failure, ends the wait as
    // false.
    connect(&session, &Session::verificationFinished, &wait, [&](bool equal) { wait.End(equal); });
    connect(&session, &Session::uploadFailed, &wait, [&] { wait.End(false); });
    // A file the session rejects gives 422 with its message kept on one line.
    if (const FileResult taken = session.LoadEffectFile(path); !taken)
        return Refuse(request, socket, Status::UnprocessableEntity,
                      QString::fromStdString(taken.error()).replace('\n', ' '));
    // Once started, the upload runs to its end even when the client goes.
    const bool verified = wait.Run(kDatabaseWaitMs) && AfterwardsTheWorkingBlock(session);
    if (!alive)
        return;
    if (!verified)
        return Refuse(request, socket, Status::BadGateway,
                      QStringLiteral("the amplifier did not take the database as sent"));
    // Reached only when the database was verified equal and the working block has arrived.
    Reply(request, socket, "{\"verified\": true}\n", Status::Ok);
}

void AmplifierService::TakeWebSockets()
{
    // Takes every pending connection, so several upgrades completing together are all handled.
    while (hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection();
        const QStringList parts = socket->requestUrl().path().split('/', Qt::SkipEmptyParts);
        // handleRequest has already checked the whole events path; here the id in part 3 only
        // picks the session.
        ServedAmplifier* amplifier = parts.size() == 5 ? Find(parts[3]) : nullptr;
        if (!amplifier) {
            // A socket whose amplifier is not found is closed with the policy-violation code
            // rather than kept.
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            continue;
        }
        // Ownership of the socket passes to events_, which ties it to that amplifier's session.
        events_.Add(std::move(socket), *amplifier->session);
    }
}

} // namespace veltra::service
