#pragma once
// The channel values a control edits, one entry each: where the value lies in a
// slot, how it is written there, which command carries it and what CH1+CH2 copies.
// The editing path, the undo history and the command line all read these facts from
// here, so a new field is one entry in ChannelFields.cpp.
#include "device/ChannelParameters.h"
#include "device/CommandTable.h"
#include "device/ImageLayout.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace veltra {

enum class ChannelField
{
    OutputVolume, // volume and phase: SetOutputVolume
    Delay,        // SetDelay
    EqBands,      // all eleven bands: SetEqBands
    HighPass,     // SetHighPass
    LowPass,      // SetLowPass
    Limiter,      // the whole record: SetLimiter
};

// One run of bytes in a slot, for channel group g.
struct SlotRun
{
    layout::Address (*at)(int group) = nullptr;
    layout::Address size = 0;
};

struct FieldDescription
{
    ChannelField field;
    const char* name; // what the field is called in plain words ("Output volume")
    // The command carries the field's runs, in order, after the channel byte; whether
    // CH1+CH2 sends it again for CH2 is the command table's rule.
    cmd::Command command;
    // Where the field lies in a slot; a second run of size 0 is unused.
    std::array<SlotRun, 2> runs;
    // The runs' bytes for the values. Bytes the amplifier wants fixed (the phase's 0/1,
    // the crossover's fourth byte) are taken into the values first.
    std::vector<std::uint8_t> (*encode)(GroupParameters& values);
    // CH1+CH2: the field's decoded values of one channel given to the other.
    void (*copy)(const GroupParameters& from, GroupParameters& to);
    bool (*same)(const GroupParameters& a, const GroupParameters& b);
};

const FieldDescription& Describe(ChannelField field);

cmd::Command CommandOf(ChannelField field);

// Copies one field's decoded values from one channel's values to another's.
void CopyChannelField(ChannelField field, const GroupParameters& from, GroupParameters& to);

// The field's bytes as they lie in a slot (the runs, joined).
std::vector<std::uint8_t> FieldBytes(ChannelField field, int group,
                                     std::span<const std::uint8_t> slot);
// The payload that sends channel 0/1's field as the slot holds it: the command's class
// and command byte, the channel, the field's bytes.
std::vector<std::uint8_t> FieldPayload(ChannelField field, int channel,
                                       std::span<const std::uint8_t> slot);

} // namespace veltra
