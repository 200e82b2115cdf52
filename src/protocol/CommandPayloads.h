#pragma once
// The vocabulary of command payloads: class byte, command byte, arguments,
// byte for byte as the amplifier's firmware expects them. Multi-byte integers
// are little-endian, floats IEEE 754 single, little-endian. The facts about
// each command (bytes, waits, CH1+CH2 rule) are in device/CommandTable.h.
#include "device/CommandTable.h"
#include "device/ImageLayout.h"

#include <cstdint>
#include <span>
#include <vector>

namespace veltra::payload {

using Payload = std::vector<std::uint8_t>;

// 01 1A FF, bypass flag CH1, bypass flag CH2.
Payload SetEqBypass(std::uint8_t channel1Bypass, std::uint8_t channel2Bypass);
// 01 28 FF, volume.
Payload SetMasterVolume(std::uint8_t volume);
// 01 28 FE, generator 1 bypass, generator 2 bypass, level.
Payload SetPinkNoise(std::uint8_t generator1Bypass, std::uint8_t generator2Bypass,
                     std::uint8_t level);
// 01 29 n / 01 2A n, n = 1..10.
Payload RecallPreset(std::uint8_t preset);
Payload StorePreset(std::uint8_t preset);
// 01 2C ch, delay float (ms).
Payload SetDelay(std::uint8_t channel, float delayMs);
// 05 0B.
Payload ReadVersion();
// 05 2F 00, start, count.
Payload RequestImageDump(std::uint32_t start = 0, std::uint32_t count = layout::kTransferSize);
// 05 2F 01, total, number (from 1), first = 32 (number - 1), last = first + 31, 32 bytes.
Payload WriteImageBlock(std::uint32_t total, std::uint32_t number,
                        std::span<const std::uint8_t> data);
// 05 2F 02, start 0, count 4096.
Payload RequestWorkingBlock();
Payload AckImageBlock();        // 05 2F FF
Payload AckWorkingBlock();      // 05 2F FE
Payload ConfirmImageVerified(); // 05 2F FD

} // namespace veltra::payload
