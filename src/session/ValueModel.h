#pragma once
// The amplifier's settings as keys, for every front end: the window's panels, the command line
// and the network read and set them here. Set checks the value against the key's range, takes
// it at the amplifier's nearest step (or refuses it, naming the range, and sends nothing),
// stores it in the image, sends it through the one editing path, records undo, and then tells
// every observer which keys changed and who changed them. Edits made through the editor
// directly (the window's controls, undo) and values brought from the amplifier (retrieval,
// recall) are told the same way.
#include "device/ChannelParameters.h"
#include "session/KeyValues.h"
#include "session/ValueKeys.h"

#include <QObject>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veltra {

class ParameterEditor;
class ParameterImage;
struct Setting;

// Who changed a value.
enum class Origin
{
    Window,
    CommandLine,
    Network,
    Amplifier, // brought from the amplifier: retrieval, recall, a loaded effect file
};

const char* OriginName(Origin origin); // "window", "command line", "network", "amplifier"

// What became of one KEY VALUE pair.
struct SetOutcome
{
    std::string key;
    bool taken = false;
    // Taken: "ch1.eq.3.freq set to 19460 Hz (nearest step to 19000)"; refused: why, naming
    // the range or the words the key takes.
    std::string said;
};

class ValueModel : public QObject
{
    Q_OBJECT
public:
    // Whether a key of CH1 also sets CH2 while the window's channel buttons stand at CH1+CH2.
    // A program without that window (the command line's own session) has no such link.
    enum class LinkRule
    {
        FollowWindow,
        None
    };

    ValueModel(ParameterImage& image, ParameterEditor& editor, LinkRule rule,
               QObject* parent = nullptr);
    ~ValueModel() override;
    void setLinkRule(LinkRule rule) { rule_ = rule; }

    // The value a key reads now; nothing for an unknown key.
    std::optional<KeyValue> Get(std::string_view key) const;

    // One key. A refused value changes nothing.
    SetOutcome Set(std::string_view key, std::string_view value, Origin origin);
    // Several keys, in order. When any of them is refused, none is stored or sent, and the
    // outcomes name every refusal.
    std::vector<SetOutcome> Set(const std::vector<std::pair<std::string, std::string>>& batch,
                                Origin origin);

    // Every band of the given channels at once (an import): one equaliser block is sent for
    // each channel; the window's link copies nothing, the channels are named.
    void SetBands(const std::vector<int>& channels,
                  const std::array<EqBandValues, layout::kBandCount>& bands, Origin origin);

    // Tells observers what changed since the last notice, as brought about by origin (after
    // a retrieval, a recall, a loaded file).
    void Resync(Origin origin);

    // Notices so far; every notice has the next number.
    std::uint64_t sequence() const { return sequence_; }

signals:
    // keys: the readable keys whose value changed ("ch1.eq.2.gain", ...).
    void changed(const QStringList& keys, veltra::Origin origin, quint64 sequence);

private:
    SetOutcome Apply(const Setting& setting, Origin origin);
    std::vector<std::string> Snapshot() const;

    ParameterImage& image_;
    ParameterEditor& editor_;
    LinkRule rule_;
    std::vector<Key> keys_; // every readable key
    std::vector<std::string> shown_;
    std::optional<Origin> setting_; // inside Set: the origin of what the editor reports
    std::uint64_t sequence_ = 0;
};

} // namespace veltra
