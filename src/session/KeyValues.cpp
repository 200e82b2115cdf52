/*
 * Turns one key of the decoded parameters into its display text, JSON value and unit. ReadKey
 * picks the system values or the channel's group, converts stored steps through the scale tables
 * and formats them. Small helpers build the KeyValue for numbers, words, switches, floats, filter
 * corners and EQ bands. UnitOf gives the unit for each quantity, and the number helpers use it
 * too.
 */
#include "session/KeyValues.h"

#include "device/ValueCodec.h"
#include "scales/NumberText.h"
#include "scales/ValueFormats.h"
#include "scales/ValueTables.h"
#include "scales/ValueText.h"
#include "json/JsonWriter.h"

#include <cmath>

namespace veltra {
namespace {

KeyValue Number(std::string text, Quantity quantity)
{
    // A number's text is already valid JSON, so it serves as both.
    return {text, text, UnitOf(quantity)};
}

KeyValue Word(std::string text)
{
    return {text, json::JsonString(text), ""};
}

KeyValue Switch(bool on)
{
    return {on ? "on" : "bypass", json::JsonBool(on), ""};
}

KeyValue Float(float value, Quantity quantity)
{
    // JSON has no NaN or infinity, so a non-finite float reads as "?" and null, keeping its unit.
    if (!std::isfinite(value))
        return {"?", "null", UnitOf(quantity)};
    return Number(FloatText(value), quantity);
}

KeyValue Corner(int corner, bool highPass)
{
    // A corner index above CornerIndexMax has no frequency and reads as "?" / null.
    if (corner > CornerIndexMax)
        return {"?", "null", "Hz"};
    return Number(PlainNumberText(highPass ? HighPassFrequency(corner) : LowPassFrequency(corner)),
                  highPass ? Quantity::HighPassFrequency : Quantity::LowPassFrequency);
}

KeyValue Band(const EqBandValues& band, Quantity quantity)
{
    switch (quantity) {
    case Quantity::BandFrequency:
        return Number(EqFrequencyText(band.frequency), quantity);
    case Quantity::BandGain:
        // The stored gain is first turned into its step by the codec, then formatted.
        return Number(EqGainText(codec::GainStep(band.gain)), quantity);
    default:
        // ReadKey calls this only with the three band quantities, so the default is BandQ.
        return Number(EqQText(band.q), quantity);
    }
}

} // namespace

std::string UnitOf(Quantity quantity)
{
    switch (quantity) {
    case Quantity::MasterVolume:
    case Quantity::MasterVolumeLimit:
    case Quantity::PinkNoiseLevel:
    case Quantity::Volume:
    case Quantity::BandGain:
    case Quantity::LimiterThreshold:
    case Quantity::LimiterKnee:
        return "dB";
    case Quantity::Delay:
    case Quantity::LimiterAttack:
    case Quantity::LimiterRelease:
        return "ms";
    case Quantity::BandFrequency:
    case Quantity::HighPassFrequency:
    case Quantity::LowPassFrequency:
        return "Hz";
    case Quantity::BandQ:
        return "Q";
    case Quantity::LimiterRatio:
        return ":1";
    // Switches, phase and slopes have no unit and get an empty string.
    default:
        return "";
    }
}

KeyValue ReadKey(const ChannelParameters& parameters, const Key& key)
{
    const SystemValues& s = parameters.system;
    // A both. key reads group 0 (CH1); otherwise key.channel picks the group.
    const GroupParameters& g = parameters.groups[std::size_t(key.both ? 0 : key.channel)];
    const LimiterValues& l = g.limiter;
    switch (key.quantity) {
    case Quantity::MasterVolume:
        return Number(std::to_string(s.masterVolume), key.quantity);
    case Quantity::MasterVolumeLimit:
        return Number(std::to_string(s.masterVolumeLimit), key.quantity);
    case Quantity::PinkNoiseOn:
        // Pink noise uses key.channel directly, even for a both. key, and reads as on when its
        // stored value is 0; any other value reads bypass.
        return Switch((key.channel == 0 ? s.pinkNoise1 : s.pinkNoise2) == 0);
    case Quantity::PinkNoiseLevel:
        return Number(PinkNoiseLevelText(s.pinkNoiseLevel), key.quantity);
    case Quantity::Volume:
        return Float(g.volume, key.quantity);
    case Quantity::Delay:
        return Float(g.delay, key.quantity);
    case Quantity::Phase:
        return Word(g.phaseInverted() ? "-" : "+");
    case Quantity::EqOn:
        // Only eqBypass == 1 reads as bypass; any other stored value reads on.
        return Switch(g.eqBypass != 1);
    case Quantity::BandFrequency:
    case Quantity::BandGain:
    case Quantity::BandQ:
        return Band(g.bands[std::size_t(key.band)], key.quantity);
    case Quantity::HighPassFrequency:
        return Corner(g.highPass.corner, true);
    case Quantity::HighPassSlope:
        return Word(SlopeName(g.highPass.slope));
    case Quantity::HighPassOn:
        return Switch(!g.highPass.bypassed());
    case Quantity::LowPassFrequency:
        return Corner(g.lowPass.corner, false);
    case Quantity::LowPassSlope:
        return Word(SlopeName(g.lowPass.slope));
    case Quantity::LowPassOn:
        return Switch(!g.lowPass.bypassed());
    case Quantity::LimiterThreshold:
        return Number(std::to_string(ThresholdDb(l.threshold)), key.quantity);
    case Quantity::LimiterAttack:
        return Number(PlainNumberText(AttackMs(l.attack)), key.quantity);
    case Quantity::LimiterRelease:
        return Number(PlainNumberText(ReleaseMs(l.release)), key.quantity);
    case Quantity::LimiterRatio:
        return Number(PlainNumberText(Ratio(l.ratio)), key.quantity);
    case Quantity::LimiterKnee:
        return Number(FormatFixed(KneeDb(l.knee), 1), key.quantity);
    case Quantity::LimiterOn:
        // The limiter is on when its off flag is 0.
        return Switch(l.off == 0);
    }
    // A quantity outside the cases returns a KeyValue with all three strings empty.
    return {};
}

} // namespace veltra
