/*
 * Parses the dotted key names into Key values and builds the lists that reading, writing and help
 * show. Two tables drive everything: channel keys follow a ch1., ch2. or both. prefix, and band
 * keys follow chN.eq.B. ParseKey dispatches on the prefix. ReadableKeys, WritableKeyNames and
 * KeyPatterns walk the same tables, so their order follows the tables, with the band keys inserted
 * right after the equaliser switch. ReadableKeys builds each of its Keys by parsing the name it
 * generates.
 */
#include "session/ValueKeys.h"

#include "device/ImageLayout.h"

#include <array>
#include <charconv>
#include <utility>

namespace veltra {
namespace {

// One table entry: the text after the prefix and the quantity it names.
struct Named
{
    std::string_view name;
    Quantity quantity;
};

// After "ch1.", "ch2." or "both.", in status order.
constexpr std::array<Named, 16> kChannelKeys{{
    {"volume", Quantity::Volume},
    {"delay", Quantity::Delay},
    {"phase", Quantity::Phase},
    {"eq", Quantity::EqOn},
    {"hp.freq", Quantity::HighPassFrequency},
    {"hp.slope", Quantity::HighPassSlope},
    {"hp.on", Quantity::HighPassOn},
    {"lp.freq", Quantity::LowPassFrequency},
    {"lp.slope", Quantity::LowPassSlope},
    {"lp.on", Quantity::LowPassOn},
    {"limiter.threshold", Quantity::LimiterThreshold},
    {"limiter.attack", Quantity::LimiterAttack},
    {"limiter.release", Quantity::LimiterRelease},
    {"limiter.ratio", Quantity::LimiterRatio},
    {"limiter.knee", Quantity::LimiterKnee},
    {"limiter.on", Quantity::LimiterOn},
}};

// After "chN.eq.B.".
constexpr std::array<Named, 3> kBandKeys{{
    {"freq", Quantity::BandFrequency},
    {"gain", Quantity::BandGain},
    {"q", Quantity::BandQ},
}};

// The band keys come right after the equaliser switch.
constexpr std::size_t kBandsAfter = 4;

// The whole text must be decimal digits with no leading '0', so "03" and "0" are refused and each
// band has a single spelling. "3" gives 3 and "3x" gives nothing. "-1" parses to -1, and
// ParseBandKey then rejects it by range.
std::optional<int> SmallNumber(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.front() == '0')
        return std::nullopt;
    return value;
}

std::optional<Key> ParseBandKey(std::string_view rest, Key key)
{
    // rest is what follows "eq.". A missing dot or an empty number is refused. The band is written
    // 1-based and stored 0-based, so "3.gain" becomes band 2 with BandGain.
    const auto dot = rest.find('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    const std::optional<int> band = SmallNumber(rest.substr(0, dot));
    if (!band || *band < 1 || *band > layout::kBandCount)
        return std::nullopt;
    for (const Named& k : kBandKeys)
        if (rest.substr(dot + 1) == k.name) {
            key.quantity = k.quantity;
            key.band = *band - 1;
            return key;
        }
    return std::nullopt;
}

std::optional<Key> ParseChannelKey(std::string_view rest, Key key)
{
    // The exact channel names are tried first, so plain "eq" is the equaliser switch; only "eq."
    // followed by more text goes to the band parser.
    for (const Named& k : kChannelKeys)
        if (rest == k.name) {
            key.quantity = k.quantity;
            return key;
        }
    if (rest.starts_with("eq."))
        return ParseBandKey(rest.substr(3), key);
    return std::nullopt;
}

std::optional<Key> ParseSystemKey(std::string_view text)
{
    Key key;
    if (text == "master")
        key.quantity = Quantity::MasterVolume;
    else if (text == "master.limit")
        key.quantity = Quantity::MasterVolumeLimit;
    else if (text == "pink.level" || text == "pink.1.level" || text == "pink.2.level")
        key.quantity = Quantity::PinkNoiseLevel;
    else if (text == "pink.1.on" || text == "pink.2.on") {
        key.quantity = Quantity::PinkNoiseOn;
        // "pink." is five characters long, so text[5] is the generator digit: pink.2.on gives
        // channel 1. The other system keys keep channel 0.
        key.channel = text[5] - '1';
    } else
        return std::nullopt;
    return key;
}

std::string ChannelPrefix(int channel)
{
    // A zero-based channel becomes the written prefix: 0 gives "ch1.".
    return "ch" + std::to_string(channel + 1) + ".";
}

} // namespace

bool Key::PerChannel() const
{
    // The four system quantities are the only ones that are not per channel.
    switch (quantity) {
    case Quantity::MasterVolume:
    case Quantity::MasterVolumeLimit:
    case Quantity::PinkNoiseOn:
    case Quantity::PinkNoiseLevel:
        return false;
    default:
        return true;
    }
}

std::optional<Key> ParseKey(std::string_view text)
{
    std::optional<Key> key;
    if (text.starts_with("ch1.") || text.starts_with("ch2.")) {
        Key channelKey;
        // text[2] is the digit after "ch", so "ch2." gives channel 1. The prefix is four
        // characters, or five for "both.". A both. key keeps channel 0.
        channelKey.channel = text[2] - '1';
        key = ParseChannelKey(text.substr(4), channelKey);
    } else if (text.starts_with("both.")) {
        Key bothKey;
        bothKey.both = true;
        key = ParseChannelKey(text.substr(5), bothKey);
    } else {
        key = ParseSystemKey(text);
    }
    // The name is stored as given, since a successful parse means every part matched exactly. The
    // two pink level aliases are the exception: both are reported as the one readable
    // "pink.level".
    if (key)
        key->name =
            std::string(text == "pink.1.level" || text == "pink.2.level" ? "pink.level" : text);
    return key;
}

std::vector<Key> ReadableKeys()
{
    std::vector<Key> keys;
    // The system keys come first. Each name is dereferenced unchecked, so every name listed here
    // and generated below has to parse.
    for (std::string_view name : {"master", "master.limit", "pink.1.on", "pink.2.on", "pink.level"})
        keys.push_back(*ParseKey(name));
    for (int channel = 0; channel < 2; ++channel) {
        const std::string prefix = ChannelPrefix(channel);
        for (std::size_t i = 0; i < kChannelKeys.size(); ++i) {
            keys.push_back(*ParseKey(prefix + std::string(kChannelKeys[i].name)));
            // i + 1 == kBandsAfter holds just after the fourth entry, "eq", has been pushed. Every
            // band's three keys then follow it, before "hp.freq".
            if (i + 1 != kBandsAfter)
                continue;
            for (int band = 1; band <= layout::kBandCount; ++band)
                for (const Named& k : kBandKeys)
                    keys.push_back(*ParseKey(prefix + "eq." + std::to_string(band) + "." +
                                             std::string(k.name)));
        }
    }
    return keys;
}

std::vector<std::string> WritableKeyNames()
{
    std::vector<std::string> names;
    // First come the readable names without master.limit. Then each CH1 per-channel key is
    // repeated as a both. key by dropping its four-character "ch1." prefix, so "ch1.eq.3.gain"
    // becomes "both.eq.3.gain".
    for (const Key& key : ReadableKeys())
        if (key.quantity != Quantity::MasterVolumeLimit)
            names.push_back(key.name);
    for (const Key& key : ReadableKeys())
        if (key.PerChannel() && key.channel == 0)
            names.push_back("both." + key.name.substr(4));
    return names;
}

std::vector<KeyPattern> KeyPatterns()
{
    // "CH" and "N" are placeholders for the prefix and the band. The two pink switches share a
    // single line that lists both names.
    std::vector<KeyPattern> patterns{{"master", Quantity::MasterVolume},
                                     {"master.limit", Quantity::MasterVolumeLimit},
                                     {"pink.1.on, pink.2.on", Quantity::PinkNoiseOn},
                                     {"pink.level", Quantity::PinkNoiseLevel}};
    for (std::size_t i = 0; i < kChannelKeys.size(); ++i) {
        patterns.push_back({"CH." + std::string(kChannelKeys[i].name), kChannelKeys[i].quantity});
        if (i + 1 == kBandsAfter)
            for (const Named& k : kBandKeys)
                patterns.push_back({"CH.eq.N." + std::string(k.name), k.quantity});
    }
    return patterns;
}

} // namespace veltra
