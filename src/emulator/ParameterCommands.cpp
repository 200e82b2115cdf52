/*
 * Decodes a DSP-class parameter payload and writes its arguments into the flash. Byte 0 is the
 * class, byte 1 the command, byte 2 the target, and the arguments start at byte 3. Channel
 * settings go to slot 0, master and pink-noise values go to the system header, and recall or store
 * copy a whole slot between a preset slot and slot 0. Each command checks its own minimum length,
 * and the outcome tells the caller whether to acknowledge.
 */
#include "emulator/ParameterCommands.h"

#include "device/CommandTable.h"
#include "device/ImageLayout.h"

namespace veltra::emulator {

namespace {

namespace L = layout;
namespace P = cmd;

constexpr std::size_t kTargetIndex = 2;
constexpr std::size_t kArguments = 3;
// A single equaliser command carries every band of one channel at once.
constexpr std::size_t kEqBytes = L::kBandCount * L::slot::kEqBandSize;

// Slot 0 holds the current settings.
constexpr L::Address Current(L::Address slotOffset)
{
    return L::SlotBase(0) + slotOffset;
}

bool IsChannel(std::uint8_t target)
{
    // Targets below the group count name a channel. Larger values are the special targets, such as
    // master or pink noise.
    return target < L::kGroupCount;
}

// A preset moves between its slot and slot 0 as a whole.
bool CopySlot(FlashMemory& flash, int from, int to)
{
    const auto bytes = flash.read(L::SlotBase(from), L::kSlotSize);
    // Returns false when the destination slot does not fit in the capacity. Source bytes past the
    // stored content are copied as 0xFF.
    return flash.write(L::SlotBase(to), bytes);
}

ParameterOutcome Outcome(bool stored)
{
    return stored ? ParameterOutcome::Applied : ParameterOutcome::Rejected;
}

ParameterOutcome ApplyVolumeGroup(FlashMemory& flash, std::span<const std::uint8_t> p)
{
    const std::uint8_t target = p[kTargetIndex];
    if (target == P::kTargetMaster && p.size() >= 4) {
        flash.writeByte(L::sys::kMasterVolume, p[3]);
        return ParameterOutcome::Applied;
    }
    if (target == P::kTargetPinkNoise && p.size() >= 6) {
        flash.writeByte(L::sys::kPinkNoise1, p[3]);
        flash.writeByte(L::sys::kPinkNoise2, p[4]);
        flash.writeByte(L::sys::kPinkNoiseLevel, p[5]);
        return ParameterOutcome::Applied;
    }
    // A channel volume command needs 4 float bytes plus a phase byte: bytes 3 to 6 go to Volume
    // and byte 7 goes to Phase.
    if (IsChannel(target) && p.size() >= 8) {
        flash.write(Current(L::slot::Volume(target)), p.subspan(kArguments, 4));
        flash.writeByte(Current(L::slot::Phase(target)), p[7]);
        return ParameterOutcome::Applied;
    }
    return ParameterOutcome::Rejected;
}

} // namespace

ParameterOutcome ApplyParameterCommand(FlashMemory& flash, std::span<const std::uint8_t> p)
{
    if (p.size() < 3 || p[0] != P::kClassDsp)
        return ParameterOutcome::Rejected;
    const std::uint8_t target = p[kTargetIndex];
    // subspan takes exactly count bytes, so any bytes past them in the payload are ignored.
    auto arguments = [&](std::size_t count) { return p.subspan(kArguments, count); };
    auto channelCommand = [&](std::size_t count) {
        return IsChannel(target) && p.size() >= kArguments + count;
    };

    switch (p[1]) {
    case P::kEq:
        // The bypass-flags target sets both channels' EQ bypass in one command: byte 3 for channel
        // 0 and byte 4 for channel 1.
        if (target == P::kTargetBypassFlags && p.size() >= 5) {
            flash.writeByte(Current(L::slot::EqBypass(0)), p[3]);
            flash.writeByte(Current(L::slot::EqBypass(1)), p[4]);
            return ParameterOutcome::Applied;
        }
        if (channelCommand(kEqBytes))
            return Outcome(flash.write(Current(L::slot::Eq(target)), arguments(kEqBytes)));
        return ParameterOutcome::Rejected;
    case P::kHighPass:
        if (channelCommand(L::slot::kCrossoverSize))
            return Outcome(flash.write(Current(L::slot::HighPass(target)),
                                       arguments(L::slot::kCrossoverSize)));
        return ParameterOutcome::Rejected;
    case P::kLowPass:
        if (channelCommand(L::slot::kCrossoverSize))
            return Outcome(
                flash.write(Current(L::slot::LowPass(target)), arguments(L::slot::kCrossoverSize)));
        return ParameterOutcome::Rejected;
    case P::kVolume:
        return ApplyVolumeGroup(flash, p);
    case P::kDelay:
        if (channelCommand(4))
            return Outcome(flash.write(Current(L::slot::Delay(target)), arguments(4)));
        return ParameterOutcome::Rejected;
    case P::kLimiter:
        if (channelCommand(L::slot::kLimiterSize))
            return Outcome(
                flash.write(Current(L::slot::Limiter(target)), arguments(L::slot::kLimiterSize)));
        return ParameterOutcome::Rejected;
    case P::kRecall:
    case P::kStore: {
        // The preset number must name one of the ten slots; anything else
        // would copy from or over the name table and the second copies.
        const int n = target;
        if (n < 1 || n > L::kPresetCount)
            return ParameterOutcome::Rejected;
        const bool recall = p[1] == P::kRecall;
        // Recall copies slot n into slot 0, and store copies slot 0 into slot n. For example,
        // recall 3 reads SlotBase(3) into SlotBase(0) and then records 3 as the current preset.
        if (!CopySlot(flash, recall ? n : 0, recall ? 0 : n))
            return ParameterOutcome::Rejected;
        // The current preset is updated after both a recall and a store.
        flash.writeByte(L::sys::kCurrentPreset, std::uint8_t(n));
        return ParameterOutcome::Applied;
    }
    case P::kKeepAlive:
        // A keep-alive changes nothing, and as Accepted it is not acknowledged.
        return ParameterOutcome::Accepted;
    default:
        return ParameterOutcome::Rejected;
    }
}

} // namespace veltra::emulator
