/*
 * Keeps one table entry per ChannelField, in enum order, pairing the field's slot runs with its
 * command, encoder and copy and compare functions; the public functions find an entry by enum
 * value. FieldBytes joins a field's runs for one group, and FieldPayload puts class, command byte
 * and channel before them.
 */
#include "device/ChannelFields.h"

#include "device/ValueCodec.h"

#include <cassert>

namespace veltra {

namespace {

namespace L = layout;
using G = GroupParameters;
using Bytes = std::vector<std::uint8_t>;

// A fold expression assigns each listed member in turn, so one entry can copy volume and phase
// together.
template <auto... Members> void CopyMembers(const G& from, G& to)
{
    ((to.*Members = from.*Members), ...);
}

// Equal only when every listed member compares equal; the && fold stops at the first difference.
template <auto... Members> bool SameMembers(const G& a, const G& b)
{
    return ((a.*Members == b.*Members) && ...);
}

void Append(Bytes& out, std::span<const std::uint8_t> bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

Bytes EncodeOutputVolume(G& values)
{
    // Any stored phase other than 1 becomes 0, both in the values and in the byte sent.
    values.phase = values.phaseInverted() ? 1 : 0;
    Bytes out;
    Append(out, codec::FloatToBytes(values.volume));
    out.push_back(values.phase);
    return out;
}

Bytes EncodeDelay(G& values)
{
    Bytes out;
    Append(out, codec::FloatToBytes(values.delay));
    return out;
}

Bytes EncodeEqBands(G& values)
{
    Bytes out;
    // Three bytes per band, gain byte first, in the order the bands are stored.
    for (const EqBandValues& band : values.bands)
        out.insert(out.end(), {codec::EncodeGainByte(band.gain), band.frequency, band.q});
    return out;
}

Bytes EncodeCrossover(CrossoverValues& record)
{
    // The fixed fourth byte is written into the record itself, so the decoded values match what is
    // sent.
    record.fourth = L::crossover::kFourthByteValue;
    Bytes out(L::slot::kCrossoverSize);
    out[L::crossover::kCorner] = record.corner;
    out[L::crossover::kSlope] = record.slope;
    out[L::crossover::kBypass] = record.bypass;
    out[L::crossover::kFourth] = record.fourth;
    return out;
}

Bytes EncodeLimiter(G& values)
{
    const LimiterValues& l = values.limiter;
    // Each value goes to its layout offset in a zero-filled buffer of the limiter record's size.
    Bytes out(L::slot::kLimiterSize);
    out[L::limiter::kThreshold] = l.threshold;
    out[L::limiter::kRatio] = l.ratio;
    out[L::limiter::kAttack] = l.attack;
    out[L::limiter::kRelease] = l.release;
    out[L::limiter::kKnee] = l.knee;
    out[L::limiter::kOff] = l.off;
    return out;
}

// A field that is one member of the channel's values, lying in one run of the slot.
template <auto Member>
constexpr FieldDescription OneRun(ChannelField field, const char* name, cmd::Command command,
                                  SlotRun run, std::vector<std::uint8_t> (*encode)(G&))
{
    return {field, name, command, {{run}}, encode, CopyMembers<Member>, SameMembers<Member>};
}

// In the order of enum ChannelField.
const std::array<FieldDescription, 6> kFields{{
    {ChannelField::OutputVolume,
     "Output volume",
     cmd::Command::SetOutputVolume,
     {{{L::slot::Volume, 4}, {L::slot::Phase, 1}}},
     EncodeOutputVolume,
     CopyMembers<&G::volume, &G::phase>,
     SameMembers<&G::volume, &G::phase>},
    OneRun<&G::delay>(ChannelField::Delay, "Delay", cmd::Command::SetDelay, {L::slot::Delay, 4},
                      EncodeDelay),
    OneRun<&G::bands>(ChannelField::EqBands, "Equaliser", cmd::Command::SetEqBands,
                      {L::slot::Eq, L::slot::kEqGroupSize}, EncodeEqBands),
    OneRun<&G::highPass>(ChannelField::HighPass, "High-pass filter", cmd::Command::SetHighPass,
                         {L::slot::HighPass, L::slot::kCrossoverSize},
                         [](G& values) { return EncodeCrossover(values.highPass); }),
    OneRun<&G::lowPass>(ChannelField::LowPass, "Low-pass filter", cmd::Command::SetLowPass,
                        {L::slot::LowPass, L::slot::kCrossoverSize},
                        [](G& values) { return EncodeCrossover(values.lowPass); }),
    OneRun<&G::limiter>(ChannelField::Limiter, "Limiter", cmd::Command::SetLimiter,
                        {L::slot::Limiter, L::slot::kLimiterSize}, EncodeLimiter),
}};

} // namespace

const FieldDescription& Describe(ChannelField field)
{
    const FieldDescription& described = kFields[std::size_t(field)];
    // Lookup is by index, so a table out of enum order would hand back another field's entry.
    assert(described.field == field);
    return described;
}

cmd::Command CommandOf(ChannelField field)
{
    return Describe(field).command;
}

void CopyChannelField(ChannelField field, const GroupParameters& from, GroupParameters& to)
{
    Describe(field).copy(from, to);
}

std::vector<std::uint8_t> FieldBytes(ChannelField field, int group,
                                     std::span<const std::uint8_t> slot)
{
    Bytes out;
    // A run of size 0 marks the unused second run and adds nothing; run.at gives the run's start
    // address for the group.
    for (const SlotRun& run : Describe(field).runs)
        if (run.size > 0)
            Append(out, slot.subspan(run.at(group), run.size));
    return out;
}

std::vector<std::uint8_t> FieldPayload(ChannelField field, int channel,
                                       std::span<const std::uint8_t> slot)
{
    const cmd::CommandFacts& facts = cmd::Facts(CommandOf(field));
    Bytes out{facts.commandClass, facts.code, std::uint8_t(channel)};
    // The channel doubles as the group index, so channel 1 sends group 1's bytes, for SetDelay
    // four after the channel byte.
    Append(out, FieldBytes(field, channel, slot));
    return out;
}

} // namespace veltra
