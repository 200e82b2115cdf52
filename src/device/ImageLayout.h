#pragma once
// Address map of the parameter image. The image file, the amplifier's parameter
// flash and the emulator's flash file all share these addresses: the byte
// offset in the file equals the address.
#include <array>
#include <cstdint>

namespace veltra::layout {

using Address = std::uint32_t;

// Memory block and file.
inline constexpr Address kImageSize = 8097;          // memory block, addresses 0..8096
inline constexpr Address kWorkingBlockSize = 768;    // addresses below this are read from memory
inline constexpr Address kSectorSize = 4096;         // sector 0: system block, slots, names, stamp
inline constexpr Address kTransferSize = 6912;       // bytes moved by a full retrieval / conversion
inline constexpr Address kUploadSize = 6913;         // an upload sends and compares 0..6912
inline constexpr Address kTransferBlockSize = 32;    // data bytes of one image or working block
inline constexpr Address kWorkingRequestSize = 4096; // bytes a working-block request asks for
inline constexpr Address kWorkingAssemblySize = 5097; // working blocks are collected here first
inline constexpr Address kWorkingCopySize = 4097;     // a working-block retrieval copies 0..4096
inline constexpr Address kFlashSize = 512 * 1024;     // the serial flash: 4 Mbit
inline constexpr char kImageFileName[] = "SST25VF04.bin";

// System block (addresses 0..511).
inline constexpr Address kSystemBlockBase = 0;
inline constexpr Address kSystemBlockSize = 512;
inline constexpr Address kSystemHeaderSize = 18; // 0..17 come from the spreadsheet header
namespace sys {
inline constexpr Address kCurrentPreset = 1; // 0 = none, 1..10
inline constexpr Address kStartupByte = 3;   // read at start-up, not interpreted
inline constexpr Address kSelectedGroup = 7; // 0 = CH1, 1 = CH2
inline constexpr Address kLinkFlag = 8;      // 1 = CH1+CH2 linked
inline constexpr Address kMasterVolume = 9;
inline constexpr Address kMasterVolumeLimit = 10;
inline constexpr Address kPinkNoise1 = 12; // 0 = on, 1 = bypass
inline constexpr Address kPinkNoise2 = 13;
inline constexpr Address kPinkNoiseLevel = 14; // level dB = value - 60
} // namespace sys

// Preset slots: slot 0 = current settings, 1..10 = presets. The working slot
// in memory has the layout of a slot at kWorkingSlotBase.
inline constexpr int kSlotCount = 11;
inline constexpr int kPresetCount = 10;
inline constexpr Address kSlotSize = 256;
inline constexpr Address kWorkingSlotBase = 512;
constexpr Address SlotBase(int n)
{
    return kWorkingSlotBase + kSlotSize * Address(n);
}
inline constexpr Address kSecondCopyBase = 4096; // sector 1: second copy of the 11 slots
constexpr Address SecondCopySlotBase(int n)
{
    return kSecondCopyBase + kSlotSize * Address(n);
}
inline constexpr Address kUninterpretedAfterSlots = 3328; // 3328..3583

// Preset names, k = 1..10, 16 single-byte characters each.
inline constexpr Address kPresetNameBase = 3584;
inline constexpr Address kPresetNameSize = 16;
constexpr Address PresetNameAddress(int k)
{
    return 3568 + kPresetNameSize * Address(k);
}

// Database stamp: 16 characters naming the effect database.
inline constexpr Address kDatabaseStampAddress = 4080;
inline constexpr Address kDatabaseStampSize = 16;

// Offsets inside a preset slot, per channel group g = 0..3 and band b = 0..10.
inline constexpr int kGroupCount = 4;
inline constexpr int kBandCount = 11;
namespace slot {
inline constexpr Address kEqGroupSize = 33;
inline constexpr Address kEqBandSize = 3;
constexpr Address Eq(int g)
{
    return kEqGroupSize * Address(g);
}
constexpr Address EqBand(int g, int b)
{
    return Eq(g) + kEqBandSize * Address(b);
}
constexpr Address HighPass(int g)
{
    return 132 + 4 * Address(g);
}
constexpr Address LowPass(int g)
{
    return 148 + 4 * Address(g);
}
inline constexpr Address kCrossoverSize = 4;
constexpr Address EqBypass(int g)
{
    return 164 + Address(g);
}
inline constexpr Address kSpreadsheetBypassFifth = 168; // carried, not interpreted
inline constexpr Address kUnrecalledBegin = 168;        // 168..191 are not copied by a recall
inline constexpr Address kUnrecalledEnd = 192;
constexpr Address Delay(int g)
{
    return 192 + 4 * Address(g);
} // float LE, ms
constexpr Address Volume(int g)
{
    return 208 + 4 * Address(g);
} // float LE, 0..80
constexpr Address Phase(int g)
{
    return 224 + Address(g);
} // 1 = "-"
constexpr Address Limiter(int g)
{
    return 228 + 6 * Address(g);
}
inline constexpr Address kLimiterSize = 6;
constexpr Address GroupExtra(int g)
{
    return 252 + Address(g);
} // from the spreadsheet
} // namespace slot

// Working-slot address of a slot offset.
constexpr Address Working(Address slotOffset)
{
    return kWorkingSlotBase + slotOffset;
}

// Byte positions inside the records.
namespace band {
inline constexpr Address kGain = 0;      // signed step -50..50
inline constexpr Address kFrequency = 1; // index into the frequency table
inline constexpr Address kQ = 2;         // Q = value / 10 + 0.25
} // namespace band
namespace crossover {
inline constexpr Address kCorner = 0;
inline constexpr Address kSlope = 1;
inline constexpr Address kBypass = 2; // 1 = bypassed
inline constexpr Address kFourth = 3;
inline constexpr std::uint8_t kFourthByteValue = 3; // every edit writes 3 here
} // namespace crossover
namespace limiter {
inline constexpr Address kThreshold = 0; // dB = value - 75
inline constexpr Address kRatio = 1;
inline constexpr Address kAttack = 2;
inline constexpr Address kRelease = 3;
inline constexpr Address kKnee = 4; // dB = value / 10
inline constexpr Address kOff = 5;  // 0 = on, 1 = off

// A recalled byte above its limit is replaced. The threshold limit is 83, not
// 75: the firmware accepts a few steps above the control's range.
struct RecallLimit
{
    std::uint8_t limit;
    std::uint8_t replacement;
};
inline constexpr std::array<RecallLimit, slot::kLimiterSize> kRecallLimits{{
    {83, 0},  // threshold
    {20, 0},  // ratio
    {29, 5},  // attack
    {29, 0},  // release
    {100, 0}, // knee
    {1, 1},   // off flag
}};
} // namespace limiter

// Value limits of the system block applied on load.
inline constexpr std::uint8_t kMaxPresetNumber = 10;
inline constexpr std::uint8_t kMaxMasterVolume = 80;

} // namespace veltra::layout
