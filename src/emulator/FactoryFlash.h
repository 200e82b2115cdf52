#pragma once
// Content of a new amplifier's parameter flash: a complete image (system
// block, eleven slots and their second copies, preset names, database stamp)
// with a flat equaliser, bypassed crossovers and moderate volumes.
#include <cstdint>
#include <vector>

namespace veltra::emulator {

// Size of the factory flash file: sectors 0 and 1.
inline constexpr std::size_t kFactoryFlashSize = 8192;
inline constexpr char kFactoryDatabaseStamp[] = "Effect2015-08-15";

std::vector<std::uint8_t> FactoryFlash();

} // namespace veltra::emulator
