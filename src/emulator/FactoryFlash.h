#pragma once
// Content of a new amplifier's parameter flash. Normally the factory database
// Factory.VELTRA that the control application ships with, so the emulator and
// the program start equal; without that file, the same neutral set built in
// (flat equaliser, bypassed crossovers and limiter, usual volumes).
#include "files/FileResult.h"
#include "store/WorkbookConversion.h"

#include <cstdint>
#include <string>
#include <vector>

namespace veltra::emulator {

// Size of the built-in factory flash: sectors 0 and 1.
inline constexpr std::size_t kFactoryFlashSize = 8192;
inline constexpr const char* kFactoryDatabaseStamp = kConvertedDatabaseStamp;

std::vector<std::uint8_t> FactoryFlash();

// The flash content for a new flash file: the factory file's bytes, or the
// built-in content when factoryFile is empty. A factory file that cannot be
// read, or is larger than the flash, is refused.
FileResult NewFlashContent(const std::string& factoryFile, std::vector<std::uint8_t>& content);

} // namespace veltra::emulator
