/*
 * Carries out one command through the service that holds an amplifier and prints what a direct run
 * would print. FindService looks up the service announced for the path, and Client calls it with
 * the access code as a bearer token. Each call waits in a local event loop until the reply
 * finishes or its time limit aborts it. HTTP status 200 means success, 422 a refused value (exit
 * 2) and 409 unheld compare slots. Anything else exits 1. A return of nothing tells RunCommand to
 * run the command directly.
 */
#include "cli/ServiceClient.h"

#include "cli/EqCompareSlots.h"
#include "files/SafeFile.h"
#include "service/AccessCode.h"
#include "service/ServiceDirectory.h"
#include "service/TlsFiles.h"
#include "session/StatusReport.h"
#include "json/JsonWriter.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

namespace veltra::cli {
namespace {

// A recall waits for the amplifier's working block; an upload for the whole database and its
// read-back.
constexpr int kRequestLimitMs = 30000;
// 30 seconds for ordinary requests; 300 seconds, five minutes, for whole-database transfers.
constexpr int kUploadLimitMs = 300000;

struct Answer
{
    int status = 0; // HTTP status; 0 when none came
    QByteArray body;
    // A body that is not a JSON object gives an empty object, so later lookups read as empty.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

class Client
{
public:
    // Holds the found service and the access code for every Call it makes.
    Client(service::FoundService found, QByteArray code)
        : found_(std::move(found)), code_(std::move(code))
    {
    }

    // body: JSON, or a file's bytes when type says so.
    Answer Call(const QByteArray& method, const QString& what, const QByteArray& body = {},
                int limitMs = kRequestLimitMs, const QByteArray& type = "application/json")
    {
        QNetworkRequest request(QUrl(found_.url + "api/v1/amplifiers/" + found_.id + what));
        request.setRawHeader("Authorization", "Bearer " + code_);
        // The content type is set only when there is a body, so a file read as empty is sent
        // without one.
        if (!body.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, type);
        QNetworkReply* reply = network_.sendCustomRequest(request, method, body);
        // The service's own certificate, as its note names it, is the one trusted: it need
        // not name 127.0.0.1 nor come from an authority this machine knows.
        QObject::connect(reply, &QNetworkReply::sslErrors, reply, [this, reply] {
            // TLS errors are ignored only when an announced fingerprint exists and matches the
            // certificate shown; otherwise the reply fails and Failed reports it.
            const QSslCertificate shown = reply->sslConfiguration().peerCertificate();
            if (!found_.fingerprint.isEmpty() && service::Fingerprint(shown) == found_.fingerprint)
                reply->ignoreSslErrors();
        });
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        // On timeout the reply is aborted, which also emits finished and ends the loop, leaving no
        // HTTP status.
        QObject::connect(&limit, &QTimer::timeout, reply, &QNetworkReply::abort);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        limit.start(limitMs);
        loop.exec();
        // The status attribute is absent without an HTTP answer, so toInt gives 0.
        Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                      reply->readAll()};
        // Deleted on a later event loop pass rather than at once, since it was created inside this
        // call's loop.
        reply->deleteLater();
        return answer;
    }

private:
    service::FoundService found_;
    QByteArray code_;
    QNetworkAccessManager network_;
};

bool Served(Command command)
{
    // List, Help, Serve and FactoryDefault are not in this set, so they run directly.
    switch (command) {
    case Command::Status:
    case Command::Get:
    case Command::Set:
    case Command::PresetList:
    case Command::PresetRecall:
    case Command::PresetStore:
    case Command::EffectSave:
    case Command::EffectLoad:
    case Command::EqImport:
    case Command::EqExport:
    case Command::EqAb:
        return true;
    default:
        return false;
    }
}

// The file a command sends; CheckFiles has found it readable before.
QByteArray FileBytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    // An unreadable file gives an empty body.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// 1 for the amplifier's part (no answer, refused by the service), with the service's sentence.
int Failed(const Answer& answer, const std::string& path, std::ostream& err)
{
    // Status 0 reports that no answer came; otherwise the service's "error" sentence is shown,
    // which is empty when the body has none.
    const std::string why = answer.json().value("error").toString().toStdString();
    err << "veltra: "
        << (answer.status == 0 ? "no answer from the service that holds " + path
                               : path + ": " + why)
        << "\n";
    return 1;
}

QString PresetNames(const QJsonObject& presets, int preset)
{
    // Presets are 1-based: preset 1 reads names[0].
    return presets["preset"].toObject()["names"].toArray()[preset - 1].toString();
}

} // namespace

std::optional<int> RunThroughService(const Invocation& inv, const std::string& path,
                                     std::ostream& out, std::ostream& err)
{
    const std::optional<service::FoundService> found = service::FindService(path);
    // With no announced service or an unserved command, RunCommand runs the command directly.
    if (!found || !Served(inv.command))
        return std::nullopt;
    const service::AccessCode code =
        service::LoadOrCreateAccessCode(service::DefaultAccessCodePath());
    // Without an access code the service cannot be called, so the command runs directly instead.
    if (!code.ok())
        return std::nullopt;
    Client client(*found, code.code);

    switch (inv.command) {
    case Command::Status:
    case Command::PresetList: {
        const QString what = inv.command == Command::Status ? "/state" : "/presets";
        // Text is requested unless --json is set, and the body is printed as it came.
        const Answer a = client.Call("GET", what + (inv.json ? "" : "?format=text"));
        if (a.status != 200)
            return Failed(a, path, err);
        out << a.body.toStdString();
        return 0;
    }
    case Command::Get: {
        if (!inv.presetKey.empty()) {
            // The preset keys are read from the preset list, as status reads them.
            const Answer a = client.Call("GET", "/presets");
            if (a.status != 200)
                return Failed(a, path, err);
            // Builds a minimal status holding only the current preset and the names, which is what
            // ReadPresetKey reads here.
            const QJsonObject presets = a.json()["preset"].toObject();
            AmplifierStatus status;
            status.parameters.system.currentPreset = presets["current"].toInt();
            for (int k = 1; k <= layout::kPresetCount; ++k)
                status.presetNames[std::size_t(k - 1)] = PresetNames(a.json(), k).toStdString();
            const KeyValue value = *ReadPresetKey(status, inv.presetKey);
            if (!inv.json) {
                out << value.text << "\n";
                return 0;
            }
            json::JsonWriter w;
            w.Open("", '{');
            w.Value("key", json::JsonString(inv.presetKey));
            w.Value("value", value.json);
            // Preset keys are written with a null unit here.
            w.Value("unit", "null");
            w.Close('}');
            out << w.Take();
            return 0;
        }
        const Answer a = client.Call("GET", "/values/" + QString::fromStdString(inv.key.name));
        if (a.status != 200)
            return Failed(a, path, err);
        const QJsonObject value = a.json();
        if (!inv.json) {
            out << value["text"].toString().toStdString() << "\n";
            return 0;
        }
        json::JsonWriter w;
        w.Open("", '{');
        w.Value("key", json::JsonString(inv.key.name));
        // Wrapping in an array lets any JSON value be written as text, and the brackets are then
        // cut off: 3.5 gives "[3.5]" and then "3.5".
        w.Value("value", QJsonDocument(QJsonArray{value["value"]})
                             .toJson(QJsonDocument::Compact)
                             .mid(1)
                             .chopped(1)
                             .toStdString());
        w.Value("unit", value["unit"].isNull()
                            ? "null"
                            : json::JsonString(value["unit"].toString().toStdString()));
        w.Close('}');
        out << w.Take();
        return 0;
    }
    case Command::Set: {
        QJsonObject values;
        // Each value goes as the text the user typed; the service parses it.
        for (const Setting& s : inv.settings)
            values.insert(QString::fromStdString(s.key.name), QString::fromStdString(s.given));
        const Answer a = client.Call("PATCH", "/values", QJsonDocument(values).toJson());
        // 422 carries one refusal sentence per key; exit 2 marks a bad value.
        if (a.status == 422) {
            for (const auto& refusal : a.json()["refused"].toObject())
                err << "veltra: " << refusal.toString().toStdString() << "\n";
            return 2;
        }
        if (a.status != 200)
            return Failed(a, path, err);
        const QJsonObject taken = a.json()["values"].toObject();
        // Prints the service's "said" line for each setting, in the order given.
        for (const Setting& s : inv.settings)
            out << taken[QString::fromStdString(s.key.name)]
                       .toObject()["said"]
                       .toString()
                       .toStdString()
                << "\n";
        return 0;
    }
    case Command::PresetRecall: {
        const Answer a = client.Call("POST", QStringLiteral("/presets/%1/recall").arg(inv.preset));
        if (a.status != 200)
            return Failed(a, path, err);
        out << "preset " << inv.preset
            << " recalled: " << PresetNames(a.json(), inv.preset).toStdString() << "\n";
        return 0;
    }
    case Command::PresetStore: {
        const QJsonObject body{{"name", QString::fromStdString(inv.presetName)}};
        const Answer a = client.Call("POST", QStringLiteral("/presets/%1/store").arg(inv.preset),
                                     QJsonDocument(body).toJson());
        if (a.status != 200)
            return Failed(a, path, err);
        // The name is the one the service's answer holds for that preset.
        out << "preset " << inv.preset << " stored as \""
            << PresetNames(a.json(), inv.preset).toStdString() << "\"\n";
        return 0;
    }
    case Command::EffectSave: {
        const Answer a = client.Call("GET", "/effect", {}, kUploadLimitMs);
        if (a.status != 200)
            return Failed(a, path, err);
        // The received database is written to the file in one atomic step; a failed write exits 2.
        const FileResult written =
            WriteFileAtomically(inv.file, std::vector<std::uint8_t>(a.body.begin(), a.body.end()));
        if (!written) {
            err << "veltra: the database could not be written to " << inv.file << ": "
                << written.error() << "\n";
            return 2;
        }
        out << "effect database of " << path << " saved in " << inv.file << "\n";
        return 0;
    }
    case Command::EffectLoad: {
        // The raw file goes as octet-stream with the long limit, since the service uploads the
        // whole database and reads it back.
        const Answer a = client.Call("PUT", "/effect", FileBytes(inv.file), kUploadLimitMs,
                                     "application/octet-stream");
        if (a.status == 422) {
            err << "veltra: \"" << inv.file
                << "\" cannot be an effect database: " << a.json()["error"].toString().toStdString()
                << "\n";
            return 2;
        }
        if (a.status != 200)
            return Failed(a, path, err);
        out << inv.file << " uploaded to " << path << " and verified\n";
        return 0;
    }
    case Command::EqExport: {
        const Answer a = client.Call("GET", QStringLiteral("/eq/export?channel=%1&format=%2")
                                                .arg(QString::fromStdString(inv.channel),
                                                     QString::fromStdString(inv.format)));
        if (a.status != 200)
            return Failed(a, path, err);
        out << a.body.toStdString();
        return 0;
    }
    case Command::EqImport: {
        QString what = "/eq/import?channel=" + QString::fromStdString(inv.channel);
        if (inv.fit)
            what += "&fit=1";
        if (inv.dryRun)
            what += "&dry-run=1";
        // The filter file goes as plain text; fit and dry-run ride on the query string.
        const Answer a =
            client.Call("POST", what, FileBytes(inv.file), kRequestLimitMs, "text/plain");
        if (a.status == 422) {
            err << "veltra: \"" << inv.file << "\": " << a.json()["error"].toString().toStdString()
                << "\n";
            return 2;
        }
        if (a.status != 200)
            return Failed(a, path, err);
        for (const QJsonValue& import : a.json()["imports"].toArray()) {
            out << import["report"].toString().toStdString();
            // Lines match ReportEqImport's output, "set on" lines included.
            if (!inv.dryRun)
                out << "set on " << import["channelsName"].toString().toStdString() << "\n";
        }
        if (inv.dryRun)
            out << "dry run: nothing was sent\n";
        return 0;
    }
    case Command::EqAb: {
        const QString channel = QString::fromStdString(inv.channel);
        const bool hold = inv.abAction == "hold";
        const Answer a =
            client.Call("POST", hold ? QStringLiteral("/eq/ab/hold?channel=%1&slot=%2")
                                           .arg(channel, QString::fromStdString(inv.abSlot))
                                     : QStringLiteral("/eq/ab/switch?channel=%1").arg(channel));
        // 409 means the two slots have not both been held.
        if (a.status == 409) {
            err << "veltra: " << HoldFirstText(inv.channel) << "\n";
            return 2;
        }
        if (a.status != 200)
            return Failed(a, path, err);
        if (hold)
            out << HeldText(inv.channel, inv.abSlot == "a" ? 'A' : 'B');
        else
            out << NowAtText(inv.channel, a.json()["heard"].toString() == "a" ? 'A' : 'B');
        return 0;
    }
    default:
        // Commands outside Served have returned earlier; this returns nothing as the direct-run
        // signal.
        return std::nullopt;
    }
}

} // namespace veltra::cli
