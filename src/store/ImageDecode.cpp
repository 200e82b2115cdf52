/*
 * Turns raw image bytes into decoded parameter structs and applies the load and recall limits
 * while doing so. DecodeGroup builds a group from the per-record decoders at offsets given by the
 * layout. Short input is zero-padded first, so no offset can read past the end. The limiter
 * decoder also reports which bytes it replaced, so that a caller holding the image can write the
 * replacements back.
 */
#include "store/ImageDecode.h"

#include "device/ValueCodec.h"

#include <algorithm>

namespace veltra {

using namespace layout;

namespace {

// A block shorter than its layout reads as zeros beyond its end.
template <std::size_t N> std::array<std::uint8_t, N> Padded(std::span<const std::uint8_t> bytes)
{
    // Zero-initialised, so a short input leaves zeros after its end, and input longer than N is
    // cut to N bytes.
    std::array<std::uint8_t, N> out{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), N), out.begin());
    return out;
}

} // namespace

SystemValues DecodeSystemValues(std::span<const std::uint8_t> systemBlock)
{
    const auto block = Padded<kSystemHeaderSize>(systemBlock);
    SystemValues v;
    // Clamping happens only in the decoded value: a byte above kMaxPresetNumber reads as
    // kMaxPresetNumber and the block is not changed.
    v.currentPreset = std::min<int>(block[sys::kCurrentPreset], kMaxPresetNumber);
    // Only groups 0..3 exist; anything else selects CH1 rather than a group
    // that is not there.
    const int group = block[sys::kSelectedGroup];
    // The byte cannot be negative, so only values at or above kGroupCount fall back: a byte of 5
    // selects group 0.
    v.selectedGroup = group < kGroupCount ? group : 0;
    v.link = block[sys::kLinkFlag];
    // Both volumes are capped at kMaxMasterVolume, so a stored value above it decodes as that
    // maximum.
    v.masterVolume = std::min(block[sys::kMasterVolume], kMaxMasterVolume);
    v.masterVolumeLimit = std::min(block[sys::kMasterVolumeLimit], kMaxMasterVolume);
    v.pinkNoise1 = block[sys::kPinkNoise1];
    v.pinkNoise2 = block[sys::kPinkNoise2];
    v.pinkNoiseLevel = block[sys::kPinkNoiseLevel];
    return v;
}

LimiterValues DecodeLimiter(std::span<const std::uint8_t> record,
                            std::array<bool, slot::kLimiterSize>* replaced)
{
    // The record is not padded here, so it must hold at least kLimiterSize bytes.
    std::array<std::uint8_t, slot::kLimiterSize> b{};
    for (std::size_t i = 0; i < b.size(); ++i) {
        const auto rule = limiter::kRecallLimits[i];
        // A byte above its limit is swapped for that position's own replacement value and not for
        // the limit itself; a byte equal to the limit is kept.
        const bool over = record[i] > rule.limit;
        b[i] = over ? rule.replacement : record[i];
        // Each flag is written on every pass, so stale values in the caller's array are
        // overwritten.
        if (replaced)
            (*replaced)[i] = over;
    }
    return LimiterValues{b[limiter::kThreshold], b[limiter::kRatio], b[limiter::kAttack],
                         b[limiter::kRelease],   b[limiter::kKnee],  b[limiter::kOff]};
}

EqBandValues DecodeEqBand(std::span<const std::uint8_t> record)
{
    // Only the gain byte goes through the codec; frequency and Q are passed on as raw bytes.
    return EqBandValues{codec::DecodeGainByte(record[band::kGain]), record[band::kFrequency],
                        record[band::kQ]};
}

CrossoverValues DecodeCrossover(std::span<const std::uint8_t> record)
{
    return CrossoverValues{record[crossover::kCorner], record[crossover::kSlope],
                           record[crossover::kBypass], record[crossover::kFourth]};
}

float ReadFloat(std::span<const std::uint8_t> bytes)
{
    // Reads four bytes from the start of the span, so the span must hold at least four.
    return codec::FloatFromBytes(bytes.data());
}

GroupParameters DecodeGroup(std::span<const std::uint8_t> slotBytes, int g)
{
    GroupParameters p;
    // An out-of-range group returns default-constructed parameters without looking at the bytes.
    if (g < 0 || g >= kGroupCount)
        return p;
    // Padding to a full slot keeps every subspan below within range even for a truncated slot.
    const auto padded = Padded<kSlotSize>(slotBytes);
    const std::span<const std::uint8_t> s(padded);
    for (int b = 0; b < kBandCount; ++b)
        p.bands[b] = DecodeEqBand(s.subspan(slot::EqBand(g, b), slot::kEqBandSize));
    p.highPass = DecodeCrossover(s.subspan(slot::HighPass(g), slot::kCrossoverSize));
    p.lowPass = DecodeCrossover(s.subspan(slot::LowPass(g), slot::kCrossoverSize));
    p.eqBypass = s[slot::EqBypass(g)];
    p.delay = ReadFloat(s.subspan(slot::Delay(g), 4));
    p.volume = ReadFloat(s.subspan(slot::Volume(g), 4));
    p.phase = s[slot::Phase(g)];
    // This decodes the limiter without the replaced flags; a caller that needs them decodes the
    // limiter again.
    p.limiter = DecodeLimiter(s.subspan(slot::Limiter(g), slot::kLimiterSize));
    return p;
}

} // namespace veltra
