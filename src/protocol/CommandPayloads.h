#pragma once
// The vocabulary of command payloads: class byte, command byte, arguments,
// byte for byte as the amplifier's firmware expects them. Multi-byte integers
// are little-endian, floats IEEE 754 single, little-endian. Also the rules
// for CH1+CH2 mode and the acknowledgement wait of each command.
#include "store/ChannelParameters.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace veltra::payload {

using Payload = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kClassDsp = 0x01;
inline constexpr std::uint8_t kClassSystem = 0x05;

// Command bytes.
inline constexpr std::uint8_t kEq = 0x1A;
inline constexpr std::uint8_t kHighPass = 0x26;
inline constexpr std::uint8_t kLowPass = 0x27;
inline constexpr std::uint8_t kVolume = 0x28;
inline constexpr std::uint8_t kRecall = 0x29;
inline constexpr std::uint8_t kStore = 0x2A;
inline constexpr std::uint8_t kDelay = 0x2C;
inline constexpr std::uint8_t kLimiter = 0x2D;
inline constexpr std::uint8_t kKeepAlive = 0x33;
inline constexpr std::uint8_t kVersion = 0x0B;
inline constexpr std::uint8_t kImage = 0x2F;

// Targets (payload byte 2).
inline constexpr std::uint8_t kChannel1 = 0;
inline constexpr std::uint8_t kChannel2 = 1;
inline constexpr std::uint8_t kTargetBypassFlags = 0xFF; // with kEq
inline constexpr std::uint8_t kTargetMaster = 0xFF;      // with kVolume
inline constexpr std::uint8_t kTargetPinkNoise = 0xFE;   // with kVolume

// Sub-commands of kImage (payload byte 2).
inline constexpr std::uint8_t kImageDump = 0x00;
inline constexpr std::uint8_t kImageWrite = 0x01;
inline constexpr std::uint8_t kImageWorking = 0x02;
inline constexpr std::uint8_t kImageAck = 0xFF; // both directions
inline constexpr std::uint8_t kWorkingAck = 0xFE;
inline constexpr std::uint8_t kImageVerified = 0xFD;

inline constexpr std::size_t kImageBlockSize = 32;
inline constexpr std::uint32_t kImageDumpBytes = 6912;
inline constexpr std::uint32_t kWorkingBlockBytes = 4096;

// Gain index of the editor (0..100, 50 = 0 dB) -> the signed step byte sent.
std::uint8_t GainStepByte(int gainIndex);

// 01 1A ch + 33 bytes: the channel's equaliser records as stored in the image.
Payload SetEqBands(std::uint8_t channel, std::span<const std::uint8_t> records);
// The same from the editor's per-band values (gain index, frequency, Q).
Payload SetEqBands(std::uint8_t channel, std::span<const EqBandValues> bands);
// 01 1A FF, bypass flag CH1, bypass flag CH2.
Payload SetEqBypass(std::uint8_t channel1Bypass, std::uint8_t channel2Bypass);
// The same when the channels are linked: CH2 takes CH1's flag.
Payload SetEqBypassLinked(std::uint8_t channel1Bypass);
// 01 26/27 ch, corner, slope, bypass, 03: the record's fourth byte always goes out as 3.
Payload SetHighPass(std::uint8_t channel, std::uint8_t corner, std::uint8_t slope,
                    std::uint8_t bypass);
Payload SetLowPass(std::uint8_t channel, std::uint8_t corner, std::uint8_t slope,
                   std::uint8_t bypass);
// 01 28 FF, volume.
Payload SetMasterVolume(std::uint8_t volume);
// 01 28 FE, generator 1 bypass, generator 2 bypass, level.
Payload SetPinkNoise(std::uint8_t generator1Bypass, std::uint8_t generator2Bypass,
                     std::uint8_t level);
// 01 28 ch, volume float, phase flag (1 = "-").
Payload SetOutputVolume(std::uint8_t channel, float volume, std::uint8_t phase);
// 01 29 n / 01 2A n, n = 1..10.
Payload RecallPreset(std::uint8_t preset);
Payload StorePreset(std::uint8_t preset);
// 01 2C ch, delay float (ms).
Payload SetDelay(std::uint8_t channel, float delayMs);
// 01 2D ch + the six limiter bytes in image order.
Payload SetLimiter(std::uint8_t channel, const LimiterValues& limiter);
Payload SetLimiter(std::uint8_t channel, std::span<const std::uint8_t> record);
// 01 33 01.
Payload KeepAlive();
// 05 0B.
Payload ReadVersion();
// 05 2F 00, start, count.
Payload RequestImageDump(std::uint32_t start = 0, std::uint32_t count = kImageDumpBytes);
// 05 2F 01, total, number (from 1), first = 32 (number - 1), last = first + 31, 32 bytes.
Payload WriteImageBlock(std::uint32_t total, std::uint32_t number,
                        std::span<const std::uint8_t> data);
// 05 2F 02, start 0, count 4096.
Payload RequestWorkingBlock();
Payload AckImageBlock();        // 05 2F FF
Payload AckWorkingBlock();      // 05 2F FE
Payload ConfirmImageVerified(); // 05 2F FD

// Commands by name, for the rules below.
enum class Command
{
    SetEqBands,
    SetEqBypass,
    SetHighPass,
    SetLowPass,
    SetMasterVolume,
    SetPinkNoise,
    SetOutputVolume,
    RecallPreset,
    StorePreset,
    SetDelay,
    SetLimiter,
    KeepAlive,
    ReadVersion,
    RequestImageDump,
    WriteImageBlock,
    RequestWorkingBlock,
    AckImageBlock,
    AckWorkingBlock,
    ConfirmImageVerified,
};

// In CH1+CH2 mode the controls edit CH1; these commands are then sent a
// second time with target 1 after CH1's values were copied to CH2. The
// others are global, or (SetEqBypass) carry both channels in one payload.
constexpr bool SentAgainForChannel2(Command c)
{
    switch (c) {
    case Command::SetEqBands:
    case Command::SetHighPass:
    case Command::SetLowPass:
    case Command::SetOutputVolume:
    case Command::SetDelay:
    case Command::SetLimiter:
        return true;
    default:
        return false;
    }
}

// The targets a channel command goes to, in order: the edited channel, or in
// CH1+CH2 mode CH1 and then CH2. Empty for commands without a channel.
std::vector<std::uint8_t> TargetsFor(Command c, std::uint8_t editedChannel, bool linked);

// The same payload for another channel (byte 2 replaced), for the repeat.
Payload ForChannel(Payload p, std::uint8_t channel);

// Time limit of the acknowledgement wait after a send; limitMs 0 = no wait.
// With pumpEvents false the wait is a fixed pause.
struct AckWait
{
    int limitMs;
    bool pumpEvents;
};
AckWait AckWaitFor(Command c);
// The limiter's On/Bypass sends SetLimiter with a shorter wait than its sliders.
inline constexpr AckWait kLimiterSwitchWait{500, false};

} // namespace veltra::payload
