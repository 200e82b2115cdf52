/*
 * Builds the API's and the event stream's bodies from a Session. The state and preset documents
 * and texts come from StatusOf of the session's image through the shared status writers; value
 * documents read the value model. Event messages are built as plain strings, with JsonString
 * quoting keys and text. SetValues is the only function here that changes anything: it reads the
 * body, refuses it whole if any key is refused, otherwise sets every value from origin Network
 * under a Confirmation, and then reports per key what is held now.
 */
#include "service/ApiDocuments.h"

#include "service/AmplifierService.h"
#include "service/Confirmation.h"
#include "service/ValuesBody.h"
#include "session/ChannelResponse.h"
#include "session/Session.h"
#include "session/StatusReport.h"
#include "session/ValueModel.h"
#include "json/JsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace veltra::service {
namespace {

using json::JsonString;

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

QByteArray Bytes(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

} // namespace

QByteArray ErrorDocument(const QString& text)
{
    return Bytes("{\"error\": " + JsonString(Utf8(text)) + "}\n");
}

QByteArray AmplifiersDocument(const std::vector<ServedAmplifier>& amplifiers)
{
    json::JsonWriter w;
    w.Open("", '{');
    w.Open("amplifiers", '[');
    for (const ServedAmplifier& a : amplifiers) {
        w.Open("", '{');
        w.Value("id", JsonString(Utf8(a.id)));
        w.Value("path", JsonString(Utf8(a.path)));
        // An empty firmware name is written as a bare JSON null, not as a quoted empty string.
        w.Value("firmware", a.firmware.isEmpty() ? "null" : JsonString(Utf8(a.firmware)));
        // The session pointer is used without a check, so every served amplifier needs a session
        // here.
        w.Value("link", JsonString(a.session->connected() ? "connected" : "lost"));
        w.Close('}');
    }
    w.Close(']');
    w.Close('}');
    return Bytes(w.Take());
}

QByteArray StateDocument(Session& session)
{
    return Bytes(StatusJson(StatusOf(session.image())));
}

QByteArray PresetsDocument(Session& session)
{
    json::JsonWriter w;
    w.Open("", '{');
    WritePresetListJson(w, StatusOf(session.image()));
    w.Close('}');
    return Bytes(w.Take());
}

QByteArray StateText(Session& session)
{
    return Bytes(StatusText(StatusOf(session.image())));
}

QByteArray PresetsText(Session& session)
{
    return Bytes(PresetListText(StatusOf(session.image())));
}

QByteArray ValueDocument(Session& session, const QString& key)
{
    const auto value = session.values().Get(key.toStdString());
    // An unknown key gives an empty QByteArray rather than a document, which lets the caller
    // answer it as not found.
    if (!value)
        return {};
    json::JsonWriter w;
    w.Open("", '{');
    w.Value("key", JsonString(key.toStdString()));
    // The value's json text is already JSON and goes in unquoted; an empty unit becomes null.
    w.Value("value", value->json);
    w.Value("unit", value->unit.empty() ? "null" : JsonString(value->unit));
    w.Value("text", JsonString(value->text));
    w.Close('}');
    return Bytes(w.Take());
}

QByteArray ResponseDocument(Session& session, int channel)
{
    std::string text = "{\"channel\": " + std::to_string(channel) + ", \"points\": [";
    // Channel 1 reads groups[0] and channel 2 reads groups[1]; the index is not checked, so the
    // caller must pass a channel that exists.
    const auto points =
        ChannelResponse(session.image().parameters().groups[std::size_t(channel - 1)]);
    char pair[64];
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Each point is one pair, with hz to two decimals and db to three; for example 1000 Hz at
        // -3.5 dB gives "[1000.00, -3.500]". Every pair after the first is preceded by ", ".
        std::snprintf(pair, sizeof pair, "%s[%.2f, %.3f]", i == 0 ? "" : ", ", points[i].hz,
                      points[i].db);
        text += pair;
    }
    return Bytes(text + "]}\n");
}

QByteArray StateMessage(Session& session)
{
    // The state document is trimmed so that surrounding whitespace, such as a trailing newline,
    // does not end up inside the message.
    return Bytes("{\"type\": \"state\", \"sequence\": " +
                 std::to_string(session.values().sequence()) + ", \"state\": ") +
           StateDocument(session).trimmed() + "}";
}

QByteArray ChangedMessage(Session& session, const QStringList& keys, Origin origin,
                          quint64 sequence)
{
    std::string text = "{\"type\": \"changed\", \"sequence\": " + std::to_string(sequence) +
                       ", \"origin\": " + JsonString(OriginName(origin)) + ", \"values\": {";
    bool first = true;
    for (const QString& key : keys) {
        const auto value = session.values().Get(key.toStdString());
        // Keys the model no longer returns are skipped; first decides whether a comma goes before
        // the next one.
        if (!value)
            continue;
        text += (first ? "" : ", ") + JsonString(key.toStdString()) + ": " + value->json;
        first = false;
    }
    return Bytes(text + "}}");
}

QByteArray LinkMessage(bool connected)
{
    return connected ? "{\"type\": \"link\", \"link\": \"connected\"}"
                     : "{\"type\": \"link\", \"link\": \"lost\"}";
}

QByteArray ProgressMessage(bool visible, int value, int maximum)
{
    return Bytes("{\"type\": \"progress\", \"visible\": " +
                 std::string(visible ? "true" : "false") + ", \"value\": " + std::to_string(value) +
                 ", \"maximum\": " + std::to_string(maximum) + "}");
}

SetResult SetValues(Session& session, const QByteArray& body)
{
    using Kind = SetResult::Kind;
    const ValuesBody read = ReadValuesBody(body);
    if (!read.object)
        return {Kind::Refused,
                ErrorDocument(QStringLiteral("the body must be a JSON object {key: value}"))};
    // An object with no keys at all is refused.
    if (read.values.empty() && read.refused.empty())
        return {Kind::Refused, ErrorDocument(QStringLiteral("no values"))};
    std::string refused;
    // Any refused key refuses the whole body before anything is sent. For example, {"gain": 1,
    // "x": 2} with x unknown gives {"refused": {"x": why}}.
    for (const auto& [key, why] : read.refused)
        refused += (refused.empty() ? "" : ", ") + JsonString(key) + ": " + JsonString(why);
    if (!refused.empty())
        return {Kind::Refused, Bytes("{\"refused\": {" + refused + "}}\n")};
    std::vector<SetOutcome> outcomes;
    bool confirmed = true;
    {
        // The Confirmation lives only inside this block: AllConfirmed is read before its
        // destructor restores the earlier limit.
        const Confirmation confirmation(session.context());
        outcomes = session.values().Set(read.values, Origin::Network);
        confirmed = confirmation.AllConfirmed();
    }
    // ok needs every outcome taken; an empty outcome list also counts as ok.
    const bool ok =
        std::all_of(outcomes.begin(), outcomes.end(), [](const SetOutcome& o) { return o.taken; });
    // Everything was taken but not every command was acknowledged, so the answer is Unconfirmed,
    // naming all the keys.
    if (ok && !confirmed) {
        std::string keys;
        for (const SetOutcome& o : outcomes)
            keys += (keys.empty() ? "" : ", ") + o.key;
        return {Kind::Unconfirmed,
                ErrorDocument(QString::fromStdString("the amplifier did not confirm " + keys))};
    }
    // When ok, each key gets the value held now plus what was said; otherwise each key gets only
    // what was said, and the kind is Refused.
    std::string text = ok ? "{\"values\": {" : "{\"refused\": {";
    bool first = true;
    for (const SetOutcome& o : outcomes) {
        text += (first ? "" : ", ") + JsonString(o.key) + ": ";
        first = false;
        if (!ok) {
            text += JsonString(o.said);
            continue;
        }
        const auto now = session.values().Get(o.key);
        text += "{\"value\": " + (now ? now->json : std::string("null")) +
                ", \"said\": " + JsonString(o.said) + "}";
    }
    return {ok ? Kind::Done : Kind::Refused, Bytes(text + "}}\n")};
}

} // namespace veltra::service
