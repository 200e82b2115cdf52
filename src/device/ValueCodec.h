#pragma once
// Encodings of single values in the parameter image, shared by the image, the
// command payloads and the emulator.
#include <array>
#include <bit>
#include <cstdint>

namespace veltra::codec {

// Gain byte G = step + 50 (0..100, 50 = 0 dB) as the controls hold it.
inline constexpr int kGainZero = 50;

// Gain byte -> signed gain step (0.2 dB each; -50..50 in range).
constexpr int GainStep(int gainByte)
{
    return gainByte - kGainZero;
}

// Signed gain step -> gain byte.
constexpr int GainByte(int step)
{
    return step + kGainZero;
}

// Stored signed step byte -> gain byte. Bytes above 128 are negative steps;
// 128 itself decodes as +128 (step outside the range, kept as read).
constexpr int DecodeGainByte(std::uint8_t stored)
{
    return stored > 128 ? int(stored) - 206 : int(stored) + kGainZero;
}

// Gain byte -> stored step byte (two's complement of G - 50).
constexpr std::uint8_t EncodeGainByte(int gain)
{
    return gain < kGainZero ? std::uint8_t(gain + 206) : std::uint8_t(gain - kGainZero);
}

// Signed gain step (-50..50) -> stored byte.
constexpr std::uint8_t EncodeGainStep(int step)
{
    return std::uint8_t(std::int8_t(step));
}

// Floats are kept as the 4 little-endian bytes of an IEEE 754 single.

inline std::array<std::uint8_t, 4> FloatToBytes(float value)
{
    std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    return {std::uint8_t(bits), std::uint8_t(bits >> 8), std::uint8_t(bits >> 16),
            std::uint8_t(bits >> 24)};
}

inline float FloatFromBytes(const std::uint8_t* bytes)
{
    std::uint32_t bits = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                         std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24;
    return std::bit_cast<float>(bits);
}

inline void PutU32(std::uint8_t* out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = std::uint8_t(value >> (8 * i));
}

} // namespace veltra::codec
