#pragma once
// Decoded values of the parameter image: the system values and, per channel
// group, everything the controls, the response graph and the band list use.
// Values are kept as stored (apart from the replacement rules of loading and
// recalling), so a value outside a control's range is visible as such.
#include "device/ImageLayout.h"
#include "device/ValueCodec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace veltra {

// Ranges of the output volume (dB) and the delay (ms): 0 up to these.
inline constexpr float kMaxOutputVolume = 80.0f;
inline constexpr float kMaxDelay = 100.0f;

// A stored volume or delay as the program takes it in: the nearest end of
// 0..max, and the low end for a value that is no number (for a volume the
// quiet end). The amplifier's flash may hold anything at these places.
inline float WithinRange(float value, float max)
{
    if (std::isnan(value))
        return 0.0f;
    return std::clamp(value, 0.0f, max);
}

struct EqBandValues
{
    // Gain byte G = step + 50 (codec::GainStep); 0..100 in range, other values shown as read.
    int gain = codec::kGainZero;
    std::uint8_t frequency = 0; // index into the frequency table
    std::uint8_t q = 0;         // Q = q / 10 + 0.25
    bool operator==(const EqBandValues&) const = default;
};

struct CrossoverValues
{
    std::uint8_t corner = 0;
    std::uint8_t slope = 0;  // 0..3 = -6..-24 dB/Oct
    std::uint8_t bypass = 0; // 1 = bypassed, anything else = active
    std::uint8_t fourth = 0;
    bool bypassed() const { return bypass == 1; }
    bool operator==(const CrossoverValues&) const = default;
};

struct LimiterValues
{
    std::uint8_t threshold = 0; // dB = value - 75
    std::uint8_t ratio = 0;
    std::uint8_t attack = 5;
    std::uint8_t release = 0;
    std::uint8_t knee = 0; // dB = value / 10
    std::uint8_t off = 0;  // 0 = on, 1 = off
    bool operator==(const LimiterValues&) const = default;
};

struct GroupParameters
{
    std::array<EqBandValues, layout::kBandCount> bands{};
    CrossoverValues highPass;
    CrossoverValues lowPass;
    std::uint8_t eqBypass = 0; // 1 = bypassed
    float delay = 0.0f;        // ms, 0..kMaxDelay
    float volume = 0.0f;       // dB, 0..kMaxOutputVolume
    std::uint8_t phase = 0;    // 1 = "-", anything else = "+"
    LimiterValues limiter;
    bool phaseInverted() const { return phase == 1; }
};

struct SystemValues
{
    int currentPreset = 0; // 0 = none, 1..10
    int selectedGroup = 0; // 0..3, always a valid group index
    std::uint8_t link = 0; // 1 = CH1+CH2
    std::uint8_t masterVolume = 0;
    std::uint8_t masterVolumeLimit = 0;
    std::uint8_t pinkNoise1 = 0; // 0 = on, 1 = bypass
    std::uint8_t pinkNoise2 = 0;
    std::uint8_t pinkNoiseLevel = 0; // dB = value - 60
};

struct ChannelParameters
{
    SystemValues system;
    std::array<GroupParameters, layout::kGroupCount> groups{};
};

} // namespace veltra
