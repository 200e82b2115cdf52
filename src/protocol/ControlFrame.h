#pragma once
// One framed message: FA, type (receiver high nibble, sender low), sequence,
// length n, n payload bytes, checksum (sum of the bytes before it), F5.
#include <cstdint>
#include <vector>

namespace veltra {

constexpr uint8_t kFrameStart = 0xFA;
constexpr uint8_t kFrameEnd = 0xF5;
constexpr uint8_t kTypeToAmplifier = 0xA2;  // receiver 0xA (amplifier), sender 2 (computer)
constexpr std::size_t kMaxSendPayload = 58; // 64 frame bytes fill report bytes 1..64
constexpr std::size_t kMaxReceivePayload = 150;

uint8_t FrameChecksum(const uint8_t* bytes, std::size_t count);
std::vector<uint8_t> EncodeFrame(const uint8_t* payload, std::size_t n,
                                 uint8_t type = kTypeToAmplifier, uint8_t sequence = 0);
inline std::vector<uint8_t> EncodeFrame(const std::vector<uint8_t>& payload,
                                        uint8_t type = kTypeToAmplifier, uint8_t sequence = 0)
{
    return EncodeFrame(payload.data(), payload.size(), type, sequence);
}

} // namespace veltra
