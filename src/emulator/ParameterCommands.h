#pragma once
// The amplifier's side of the DSP parameter commands (class 01): each one is
// applied to the parameter flash, to slot 0 (the current settings) or to the
// system block, at the addresses the control application mirrors.
#include "emulator/FlashMemory.h"

#include <cstdint>
#include <span>

namespace veltra::emulator {

enum class ParameterOutcome
{
    Applied,  // stored; acknowledged
    Accepted, // nothing to store (keep-alive); not acknowledged
    Rejected, // unknown command, bad target or too short; not acknowledged
};

ParameterOutcome ApplyParameterCommand(FlashMemory& flash, std::span<const std::uint8_t> payload);

} // namespace veltra::emulator
