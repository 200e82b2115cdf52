/*
 * Connects the key layer to the parameter image and the editor. Set parses a value and applies it
 * to the image, then has the editor store and send it, while setting_ marks whose edit the editor
 * is reporting. Notices of change come from comparing a snapshot of every readable key's JSON text
 * with the snapshot last shown. The editor's edited hook calls Resync, so any edit the editor
 * reports produces a notice tagged with setting_, or with Window when no Set is under way.
 */
#include "session/ValueModel.h"

#include "device/CommandTable.h"
#include "session/ParameterEditor.h"
#include "session/ValueRules.h"
#include "store/ParameterImage.h"

namespace veltra {

const char* OriginName(Origin origin)
{
    switch (origin) {
    case Origin::Window:
        return "window";
    case Origin::CommandLine:
        return "command line";
    case Origin::Network:
        return "network";
    case Origin::Amplifier:
        return "amplifier";
    }
    // Only a value outside the enumerators gets the empty name.
    return "";
}

ValueModel::ValueModel(ParameterImage& image, ParameterEditor& editor, LinkRule rule,
                       QObject* parent)
    : QObject(parent), image_(image), editor_(editor), rule_(rule), keys_(ReadableKeys())
{
    // Taking the first snapshot here means the first notice lists only changes made after
    // construction.
    shown_ = Snapshot();
    editor_.setEditedHook([this] { Resync(setting_.value_or(Origin::Window)); });
}

ValueModel::~ValueModel()
{
    // Clearing the hook keeps the editor from calling into a model that no longer exists.
    editor_.setEditedHook({});
}

std::vector<std::string> ValueModel::Snapshot() const
{
    std::vector<std::string> values;
    values.reserve(keys_.size());
    // There is one JSON text per key, in keys_ order, so index i lines up with shown_[i].
    for (const Key& key : keys_)
        values.push_back(ReadKey(image_.parameters(), key).json);
    return values;
}

void ValueModel::Resync(Origin origin)
{
    // shown_ is replaced even when nothing differs. With no difference there is no signal and
    // sequence_ does not move. If sequence is 4 and ch1.volume changed, the signal carries
    // ch1.volume and 5.
    std::vector<std::string> now = Snapshot();
    QStringList keys;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (now[i] != shown_[i])
            keys.append(QString::fromStdString(keys_[i].name));
    shown_ = std::move(now);
    if (!keys.isEmpty())
        emit changed(keys, origin, ++sequence_);
}

std::optional<KeyValue> ValueModel::Get(std::string_view key) const
{
    const std::optional<Key> parsed = ParseKey(key);
    if (!parsed)
        return std::nullopt;
    return ReadKey(image_.parameters(), *parsed);
}

SetOutcome ValueModel::Set(std::string_view key, std::string_view value, Origin origin)
{
    const auto parsed = ParseSetting(key, value);
    // A refusal returns the key as typed and changes nothing.
    if (const Refusal* refusal = std::get_if<Refusal>(&parsed))
        return {std::string(key), false, refusal->message};
    return Apply(std::get<Setting>(parsed), origin);
}

std::vector<SetOutcome>
ValueModel::Set(const std::vector<std::pair<std::string, std::string>>& batch, Origin origin)
{
    std::vector<Setting> settings;
    std::vector<SetOutcome> refused;
    // Every pair is parsed before anything is applied. If any pair is refused, only the refusals
    // come back: two refused out of three gives two outcomes, and nothing is stored or sent.
    for (const auto& [key, value] : batch) {
        auto parsed = ParseSetting(key, value);
        if (const Refusal* refusal = std::get_if<Refusal>(&parsed))
            refused.push_back({key, false, refusal->message});
        else
            settings.push_back(std::get<Setting>(std::move(parsed)));
    }
    if (!refused.empty())
        return refused;
    std::vector<SetOutcome> outcomes;
    // Otherwise each setting is applied in order, giving one outcome per pair.
    for (const Setting& setting : settings)
        outcomes.push_back(Apply(setting, origin));
    return outcomes;
}

void ValueModel::SetBands(const std::vector<int>& channels,
                          const std::array<EqBandValues, layout::kBandCount>& bands, Origin origin)
{
    // The outer origin is saved and put back afterwards, so a nested call leaves the caller's
    // origin in place.
    const std::optional<Origin> outer = setting_;
    setting_ = origin;
    {
        // The LinkAs object lives only inside the block, so the link is off for these sends, and
        // that block ends before setting_ is restored. A channel outside 0..1 is skipped.
        ParameterEditor::LinkAs unlinked(editor_, false);
        for (int channel : channels) {
            if (channel < 0 || channel > 1)
                continue;
            image_.parameters().groups[std::size_t(channel)].bands = bands;
            editor_.Send(ChannelField::EqBands, editor_.Store(ChannelField::EqBands, channel));
        }
    }
    setting_ = outer;
}

SetOutcome ValueModel::Apply(const Setting& setting, Origin origin)
{
    // The image is changed before anything is sent. The Edit says which field and which channel
    // the editor must store and send.
    const Applied applied = ApplySetting(image_.parameters(), setting);
    const Edit& edit = applied.edit;
    // The editor reports each send; they are this origin's.
    const std::optional<Origin> outer = setting_;
    setting_ = origin;
    {
        // A both. key sets CH1's field and CH2's, each as it is; the window's link copies
        // CH1's record to CH2 only for a key of CH1, and only where it is followed.
        const bool followLink = rule_ == LinkRule::FollowWindow && !edit.both;
        // An equaliser bypass set with both. is sent linked. Any other edit is linked only when
        // the window's link is followed, the key is not both., and the editor is linked now.
        ParameterEditor::LinkAs link(editor_, edit.kind == Edit::Kind::EqBypass && edit.both
                                                  ? true
                                                  : followLink && editor_.linked());
        switch (edit.kind) {
        case Edit::Kind::Channel: {
            // Only a limiter on/off edit asks the send to wait for the amplifier's
            // acknowledgement.
            const std::optional<cmd::AckWait> wait =
                edit.limiterSwitch ? std::optional(cmd::kLimiterSwitchWait) : std::nullopt;
            // A both. key stores and sends channel 0 first, then channel 1, each from its own
            // record.
            for (int channel : edit.both ? std::vector{0, 1} : std::vector{edit.channel})
                editor_.Send(edit.field, editor_.Store(edit.field, channel), wait);
            break;
        }
        case Edit::Kind::EqBypass:
            // One command carries both channels' flags.
            editor_.EditEqBypass(edit.channel);
            break;
        case Edit::Kind::MasterVolume:
            editor_.EditMasterVolume();
            break;
        case Edit::Kind::PinkNoise:
            editor_.EditPinkNoise();
            break;
        }
    }
    setting_ = outer;
    // Reports the canonical key name together with the text ApplySetting composed.
    return {setting.key.name, true, applied.said};
}

} // namespace veltra
