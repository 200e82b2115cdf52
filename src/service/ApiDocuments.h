#pragma once
// The JSON documents of the API and of the event stream, built from the value model and the
// status report, so the service, its WebSocket and `veltra status --json` say the same.
#include <QByteArray>
#include <QJsonObject>
#include <QStringList>

namespace veltra {
class Session;
enum class Origin;
} // namespace veltra

namespace veltra::service {

struct ServedAmplifier;

// {"error": text}
QByteArray ErrorDocument(const QString& text);

// {"amplifiers": [{"id", "path", "firmware", "link"}]}
QByteArray AmplifiersDocument(const std::vector<ServedAmplifier>& amplifiers);

// The state as `veltra status --json` prints it.
QByteArray StateDocument(Session& session);

// {"preset": {"current", "names"}}
QByteArray PresetsDocument(Session& session);

// The same as `veltra status` and `veltra preset list` print them.
QByteArray StateText(Session& session);
QByteArray PresetsText(Session& session);

// {"key", "value", "unit", "text"} of one readable key; empty for an unknown key.
QByteArray ValueDocument(Session& session, const QString& key);

// {"channel": N, "points": [[hz, db], ...]}
QByteArray ResponseDocument(Session& session, int channel);

// Event stream messages.
QByteArray StateMessage(Session& session);
QByteArray ChangedMessage(Session& session, const QStringList& keys, Origin origin,
                          quint64 sequence);
QByteArray LinkMessage(bool connected);
QByteArray ProgressMessage(bool visible, int value, int maximum);

// Sets the body's {key: value, ...} from origin Network, all or none. ok: every value taken;
// the document says per key the value now held and what was said, or per refused key why.
struct SetResult
{
    enum class Kind
    {
        Done,
        Refused,     // a value out of range or a key unknown: nothing was sent
        Unconfirmed, // sent, but the amplifier did not acknowledge every command
    };
    Kind kind = Kind::Refused;
    QByteArray document;
    bool ok() const { return kind == Kind::Done; }
};
SetResult SetValues(Session& session, const QByteArray& body);

} // namespace veltra::service
