/*
 * Turns a key and the text of a value into a Setting or a Refusal, and applies a Setting to the
 * parameter records at the amplifier's steps. ParseSetting reads switch words, phase, slopes, and
 * numbers with units, and checks numbers against RangeOf before anything changes. ApplySetting
 * first brings the record to the form the window's controls load it in, then writes the nearest
 * step. It builds its report by reading the key back and notes when the stored value differs from
 * the one given. The Edit it returns tells ValueModel which field and channel to send.
 */
#include "session/ValueRules.h"

#include "device/ValueCodec.h"
#include "scales/NumberText.h"
#include "scales/Rounding.h"
#include "scales/ValueConversions.h"
#include "scales/ValueTables.h"
#include "session/KeyValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace veltra {
namespace {

// Inclusive bounds, in the unit UnitOf gives for the quantity.
struct Range
{
    double low;
    double high;
};

// There is no range for switches, phase, slopes or MasterVolumeLimit. ParseSetting and ValuesTaken
// dereference the result only after those have been handled. The attack's low bound comes from
// AttackIndexMin rather than the table's first entry, so entries below that index fall outside the
// range.
std::optional<Range> RangeOf(Quantity quantity)
{
    switch (quantity) {
    case Quantity::MasterVolume:
    case Quantity::Volume:
        return Range{0, MasterVolumeMax};
    case Quantity::PinkNoiseLevel:
        return Range{-PinkNoiseLevelMax, 0};
    case Quantity::Delay:
        return Range{0, kMaxDelay};
    case Quantity::BandFrequency:
        return Range{EqFrequency(EqFrequencyIndexMin), EqFrequency(EqFrequencyIndexMax)};
    case Quantity::BandGain:
        return Range{EqGainDb(EqGainStepMin), EqGainDb(EqGainStepMax)};
    case Quantity::BandQ:
        return Range{EqQValue(EqQIndexMin), EqQValue(EqQIndexMax)};
    case Quantity::HighPassFrequency:
        return Range{HighPassTable.front(), HighPassTable.back()};
    case Quantity::LowPassFrequency:
        return Range{LowPassTable.front(), LowPassTable.back()};
    case Quantity::LimiterThreshold:
        return Range{double(ThresholdDb(0)), double(ThresholdDb(ThresholdMax))};
    case Quantity::LimiterAttack:
        return Range{AttackMs(AttackIndexMin), AttackTable.back()};
    case Quantity::LimiterRelease:
        return Range{ReleaseTable.front(), ReleaseTable.back()};
    case Quantity::LimiterRatio:
        return Range{RatioTable.front(), RatioTable.back()};
    case Quantity::LimiterKnee:
        return Range{0, KneeDb(KneeMax)};
    default:
        return std::nullopt;
    }
}

bool SameLetters(std::string_view a, std::string_view b)
{
    // std::ranges::equal on two ranges also requires equal lengths. The comparison ignores case,
    // so "KHZ" matches "kHz".
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view Trim(std::string_view text)
{
    // Only spaces are trimmed; tabs stay and then fail the parse.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// A finite number, optionally followed by the given unit.
std::optional<double> ReadNumber(std::string_view text, std::string_view unit)
{
    // The '+' is dropped by hand because from_chars does not take it. The fixed format reads no
    // exponent, so "1e3" stops at 'e' and the leftover "e3" is refused as a unit. Infinities and
    // NaN are refused by the isfinite test.
    text = Trim(text);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || !std::isfinite(value) || end == text.data())
        return std::nullopt;
    // "1.5 kHz" for a Hz key gives 1500. An empty rest is accepted. Any other rest must be the
    // key's unit in any case, so "100 hz" is taken, and a key with no unit refuses any trailing
    // text.
    const std::string_view rest = Trim(text.substr(std::size_t(end - text.data())));
    // "1kHz" as well as "1000 Hz".
    if (unit == "Hz" && SameLetters(rest, "kHz"))
        value *= 1000;
    else if (!rest.empty() && (unit.empty() || !SameLetters(rest, unit)))
        return std::nullopt;
    return value + 0.0; // -0 is 0
}

// A value as it is echoed in a refusal: a long one cut short.
std::string Echo(std::string_view value)
{
    // A 45-character value is echoed as its first 40 characters followed by "...".
    constexpr std::size_t kLongest = 40;
    return value.size() <= kLongest ? std::string(value)
                                    : std::string(value.substr(0, kLongest)) + "...";
}

std::optional<int> ReadSlope(std::string_view text)
{
    text = Trim(text);
    // The "dB/Oct" suffix is removed only when something comes before it. Then one optional minus
    // is allowed, so "-12 dB/Oct" and "12" both give index 1. A '+' sign is not accepted.
    if (text.size() > 6 && SameLetters(text.substr(text.size() - 6), "dB/Oct"))
        text = Trim(text.substr(0, text.size() - 6));
    if (text.starts_with('-'))
        text.remove_prefix(1);
    // The index 0..3 is stored as the Setting's number and later written directly as the filter's
    // slope.
    for (int index = 0; index < 4; ++index)
        if (text == std::to_string(6 * (index + 1)))
            return index;
    return std::nullopt;
}

// The words of the window's switches, any case, and JSON's true and false as status --json
// prints them.
std::optional<bool> ReadSwitch(std::string_view text)
{
    text = Trim(text);
    // Only the whole trimmed text counts, in any case: "ON" is on, while "onn" is refused.
    for (std::string_view on : {"on", "true"})
        if (SameLetters(text, on))
            return true;
    for (std::string_view off : {"bypass", "off", "false"})
        if (SameLetters(text, off))
            return false;
    return std::nullopt;
}

bool IsSwitch(Quantity q)
{
    return q == Quantity::PinkNoiseOn || q == Quantity::EqOn || q == Quantity::HighPassOn ||
           q == Quantity::LowPassOn || q == Quantity::LimiterOn;
}

std::string RangeText(const Range& range, const std::string& unit)
{
    std::string text = PlainNumberText(range.low) + " to " + PlainNumberText(range.high);
    if (unit.empty())
        return text;
    // A ":1" unit is joined with no space, so a range of 1 to 20 reads "1 to 20:1"; any other unit
    // gets a space.
    return text + (unit == ":1" ? "" : " ") + unit;
}

Refusal Refuse(const Key& key, std::string_view value, const std::string& takes)
{
    // The echoed value is cut short by Echo, and it is quoted so that spaces show.
    return {key.name + ": \"" + Echo(value) + "\" is not " + takes};
}

// The values a band has once the window's editor has loaded it.
void LoadIntoEditor(EqBandValues& band)
{
    // The frequency is raised to the lowest index, the gain is clamped to the bytes of the lowest
    // and highest steps, and the Q goes through EditorQIndex. A set therefore sends the band's
    // other values exactly as the window's editor would.
    band.frequency = std::uint8_t(std::max<int>(band.frequency, EqFrequencyIndexMin));
    band.gain =
        std::clamp(band.gain, codec::GainByte(EqGainStepMin), codec::GainByte(EqGainStepMax));
    band.q = std::uint8_t(EditorQIndex(band.q));
}

// The record as the filter's controls load it: a corner or slope outside its
// list becomes the first entry, and only a flag of 1 means bypassed.
void LoadIntoControls(CrossoverValues& filter)
{
    // The slopes are indexes 0..3, as ReadSlope gives, so anything above 3 is reset. Bypass
    // becomes strictly 0 or 1 according to bypassed().
    if (filter.corner > CornerIndexMax)
        filter.corner = 0;
    if (filter.slope > 3)
        filter.slope = 0;
    filter.bypass = filter.bypassed() ? 1 : 0;
}

void LoadIntoControls(LimiterValues& limiter)
{
    // The threshold is capped at ThresholdMax and the attack is raised to AttackIndexMin.
    limiter.threshold = std::uint8_t(std::min<int>(limiter.threshold, ThresholdMax));
    limiter.attack = std::uint8_t(std::max<int>(limiter.attack, AttackIndexMin));
}

Edit ChannelEdit(const Key& key, ChannelField field)
{
    Edit edit;
    edit.kind = Edit::Kind::Channel;
    edit.field = field;
    // A both. key reports channel 0, and Apply sends channels 0 and 1 because of the both flag.
    edit.channel = key.both ? 0 : key.channel;
    edit.both = key.both;
    return edit;
}

Edit SystemEdit(Edit::Kind kind)
{
    Edit edit;
    edit.kind = kind;
    return edit;
}

Edit ApplyToBand(EqBandValues& band, const Setting& s)
{
    // The band is normalised first and then exactly one value is replaced. Only the three band
    // quantities reach this function, so the default is the Q.
    LoadIntoEditor(band);
    switch (s.key.quantity) {
    case Quantity::BandFrequency:
        band.frequency = std::uint8_t(BandFrequencyIndex(s.number));
        break;
    case Quantity::BandGain:
        band.gain = codec::GainByte(GainStepFromDb(s.number));
        break;
    default:
        band.q = std::uint8_t(BandQIndex(s.number));
        break;
    }
    return ChannelEdit(s.key, ChannelField::EqBands);
}

Edit ApplyToFilter(CrossoverValues& filter, const Setting& s, std::span<const double> table)
{
    LoadIntoControls(filter);
    const Quantity q = s.key.quantity;
    // The corner is the table index nearest the number, kept within 0..CornerIndexMax. The slope
    // number is already an index, and "on" clears the bypass.
    if (q == Quantity::HighPassFrequency || q == Quantity::LowPassFrequency)
        filter.corner = std::uint8_t(NearestTableIndex(table, 0, CornerIndexMax, s.number));
    else if (q == Quantity::HighPassSlope || q == Quantity::LowPassSlope)
        filter.slope = std::uint8_t(s.number);
    else
        filter.bypass = s.on ? 0 : 1;
    // The field sent is decided by whether the quantity is a high-pass one.
    const bool highPass = q == Quantity::HighPassFrequency || q == Quantity::HighPassSlope ||
                          q == Quantity::HighPassOn;
    return ChannelEdit(s.key, highPass ? ChannelField::HighPass : ChannelField::LowPass);
}

Edit ApplyToLimiter(LimiterValues& l, const Setting& s)
{
    LoadIntoControls(l);
    Edit edit = ChannelEdit(s.key, ChannelField::Limiter);
    switch (s.key.quantity) {
    case Quantity::LimiterThreshold:
        // Stored offset by ThresholdMax: 0 dB becomes ThresholdMax and -ThresholdMax becomes 0.
        l.threshold =
            std::uint8_t(ClampToInt(RoundHalfEven(s.number), -ThresholdMax, 0) + ThresholdMax);
        break;
    case Quantity::LimiterAttack:
        l.attack = std::uint8_t(
            NearestTableIndex(AttackTable, AttackIndexMin, int(AttackTable.size()) - 1, s.number));
        break;
    case Quantity::LimiterRelease:
        l.release = std::uint8_t(
            NearestTableIndex(ReleaseTable, 0, int(ReleaseTable.size()) - 1, s.number));
        break;
    case Quantity::LimiterRatio:
        l.ratio = std::uint8_t(NearestTableIndex(RatioTable, 0, RatioIndexMax, s.number));
        break;
    case Quantity::LimiterKnee:
        // The knee is stored in tenths: 1.23 gives 12.3, which rounds to 12 and is then clamped to
        // 0..KneeMax.
        l.knee = std::uint8_t(ClampToInt(RoundHalfEven(s.number * 10), 0, KneeMax));
        break;
    default:
        // Only LimiterOn reaches here. Marking it as a limiter switch makes Apply wait for the
        // acknowledgement.
        l.off = s.on ? 0 : 1;
        edit.limiterSwitch = true;
        break;
    }
    return edit;
}

Edit ApplyToSystem(SystemValues& sys, const Setting& s)
{
    switch (s.key.quantity) {
    case Quantity::MasterVolume:
        // A value above the limit stores the limit itself; below it, the value is rounded and
        // clamped. The return skips the pink-noise normalisation.
        sys.masterVolume =
            s.number > sys.masterVolumeLimit
                ? sys.masterVolumeLimit
                : std::uint8_t(ClampToInt(RoundHalfEven(s.number), 0, MasterVolumeMax));
        return SystemEdit(Edit::Kind::MasterVolume);
    case Quantity::PinkNoiseLevel:
        // Stored offset: level 0 becomes PinkNoiseLevelMax and the lowest level becomes 0.
        sys.pinkNoiseLevel = std::uint8_t(
            ClampToInt(RoundHalfEven(s.number), -PinkNoiseLevelMax, 0) + PinkNoiseLevelMax);
        break;
    default:
        (s.key.channel == 0 ? sys.pinkNoise1 : sys.pinkNoise2) = s.on ? 0 : 1;
        break;
    }
    // The pink-noise window shows, and so sends, each state as on or bypass.
    sys.pinkNoise1 = sys.pinkNoise1 == 0 ? 0 : 1;
    sys.pinkNoise2 = sys.pinkNoise2 == 0 ? 0 : 1;
    return SystemEdit(Edit::Kind::PinkNoise);
}

Edit ApplyToChannel(GroupParameters& g, const Setting& s)
{
    switch (s.key.quantity) {
    case Quantity::Volume:
        // Volume and delay keep the number as given, with no stepping here.
        g.volume = float(s.number);
        return ChannelEdit(s.key, ChannelField::OutputVolume);
    case Quantity::Phase:
        g.phase = s.on ? 1 : 0;
        // Phase shares the output-volume field, so it is sent together with the volume.
        return ChannelEdit(s.key, ChannelField::OutputVolume);
    case Quantity::Delay:
        g.delay = float(s.number);
        return ChannelEdit(s.key, ChannelField::Delay);
    case Quantity::EqOn: {
        // Set on a copy of the channel edit so that the field stays EqBands while the kind names
        // the bypass.
        g.eqBypass = s.on ? 0 : 1;
        Edit edit = ChannelEdit(s.key, ChannelField::EqBands);
        edit.kind = Edit::Kind::EqBypass;
        return edit;
    }
    case Quantity::BandFrequency:
    case Quantity::BandGain:
    case Quantity::BandQ:
        return ApplyToBand(g.bands[std::size_t(s.key.band)], s);
    case Quantity::HighPassFrequency:
    case Quantity::HighPassSlope:
    case Quantity::HighPassOn:
        return ApplyToFilter(g.highPass, s, HighPassTable);
    case Quantity::LowPassFrequency:
    case Quantity::LowPassSlope:
    case Quantity::LowPassOn:
        return ApplyToFilter(g.lowPass, s, LowPassTable);
    default:
        // Every quantity left over is a limiter one.
        return ApplyToLimiter(g.limiter, s);
    }
}

bool SameNumber(const std::string& shown, double given)
{
    double value = 0;
    // The shown text is parsed back and compared within a relative tolerance of 1e-9, or an
    // absolute one below 1, so "19460" against 19000 counts as different.
    const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
    return error == std::errc() &&
           std::fabs(value - given) <= 1e-9 * std::max(1.0, std::fabs(given));
}

constexpr const char* kSwitchWords = "on or bypass";
constexpr const char* kPhaseWords = "+ or -";
constexpr const char* kSlopeWords = "-6, -12, -18 or -24 (dB/Oct)";

} // namespace

std::string ValuesTaken(Quantity q)
{
    if (IsSwitch(q))
        return kSwitchWords;
    if (q == Quantity::Phase)
        return kPhaseWords;
    if (q == Quantity::HighPassSlope || q == Quantity::LowPassSlope)
        return kSlopeWords;
    if (q == Quantity::MasterVolumeLimit)
        return "read only";
    // RangeOf is dereferenced, so every quantity not handled above must have a range.
    return RangeText(*RangeOf(q), UnitOf(q));
}

std::string KeyRulesText()
{
    return "both. sets that one field on CH1 and on CH2 and nothing else; a value is read\n"
           "from ch1. or ch2. The two pink-noise generators share pink.level.\n"
           "A value is taken at the amplifier's nearest step, by the same rule for typing in\n"
           "the window, set and a filter import: a band's frequency at the step of\n"
           "(log10 f - log10 20) x 256/3 (a frequency a step shows is that step), its gain\n"
           "in 0.2 dB steps, its Q in 0.1 steps and never below 0.65 (a band keeps no\n"
           "smaller Q).\n";
}

std::variant<Setting, Refusal> ParseSetting(std::string_view keyText, std::string_view value)
{
    const std::optional<Key> key = ParseKey(keyText);
    if (!key)
        return Refusal{"unknown key \"" + std::string(keyText) + "\" (see veltra set --help)"};
    // given keeps the raw text for the report's "nearest step to" note.
    Setting s{*key, 0, false, std::string(value)};
    const Quantity q = key->quantity;
    if (q == Quantity::MasterVolumeLimit)
        return Refusal{key->name + " is read only"};
    if (IsSwitch(q)) {
        const std::optional<bool> on = ReadSwitch(value);
        if (!on)
            return Refuse(*key, value, kSwitchWords);
        s.on = *on;
        return s;
    }
    if (q == Quantity::Phase) {
        // Only a bare "+" or "-" is taken, with no trimming, and "-" sets on.
        if (value != "+" && value != "-")
            return Refuse(*key, value, kPhaseWords);
        s.on = value == "-";
        return s;
    }
    if (q == Quantity::HighPassSlope || q == Quantity::LowPassSlope) {
        const std::optional<int> slope = ReadSlope(value);
        if (!slope)
            return Refuse(*key, value, kSlopeWords);
        s.number = *slope;
        return s;
    }
    const Range range = *RangeOf(q);
    const std::string unit = UnitOf(q);
    const std::optional<double> number = ReadNumber(value, unit);
    if (!number)
        return Refuse(*key, value, "a number of " + RangeText(range, unit));
    // The bounds are inclusive. An out-of-range value is echoed without quotes, unlike a value
    // that is not a number.
    if (*number < range.low || *number > range.high)
        return Refusal{key->name + ": " + Echo(value) + " is outside the range " +
                       RangeText(range, unit)};
    s.number = *number;
    return s;
}

Applied ApplySetting(ChannelParameters& parameters, const Setting& s)
{
    Applied applied;
    const Quantity q = s.key.quantity;
    // A both. key sets its one field on each channel; nothing else of CH2 is copied from CH1.
    if (s.key.PerChannel() && s.key.both) {
        // The edit from CH1 is returned. CH2 gets the same single value, each applied to its own
        // record.
        applied.edit = ApplyToChannel(parameters.groups[0], s);
        ApplyToChannel(parameters.groups[1], s);
    } else if (s.key.PerChannel())
        applied.edit = ApplyToChannel(parameters.groups[std::size_t(s.key.channel)], s);
    else
        applied.edit = ApplyToSystem(parameters.system, s);

    // The report reads the key back from the stored record, so it shows the step that was actually
    // kept.
    const KeyValue now = ReadKey(parameters, s.key);
    applied.said = s.key.name + " set to " + now.text;
    if (!now.unit.empty())
        applied.said += (now.unit == ":1" ? "" : " ") + now.unit;
    // The note is added only for ranged quantities whose stored value differs from the given one.
    // It names the cap when the master volume was above the limit, the floor when a band's Q was
    // too small, and otherwise the value that was given.
    if (RangeOf(q) && !SameNumber(now.text, s.number)) {
        const bool capped =
            q == Quantity::MasterVolume && s.number > parameters.system.masterVolumeLimit;
        const bool lowestQ = q == Quantity::BandQ && s.number < EqQValue(EqEditorQIndexMin);
        applied.said += capped    ? std::string(" (the amplifier's master volume limit)")
                        : lowestQ ? std::string(" (the lowest Q a band keeps)")
                                  : " (nearest step to " + std::string(Trim(s.given)) + ")";
    }
    if (s.key.both)
        applied.said += " on CH1 and CH2";
    return applied;
}

} // namespace veltra
