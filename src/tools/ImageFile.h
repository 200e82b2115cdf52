#pragma once
// An image or effect file read for inspection, and its values decoded with the
// control application's own load and recall rules.
#include "device/ChannelParameters.h"
#include "device/ImageLayout.h"
#include "files/FileResult.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace veltra::tools {

// Reads the file. Refused: a file that does not exist or cannot be read, that
// is not a regular file, that is empty, or that is larger than the amplifier's
// flash. A shorter file reads as zeros beyond its end, as in the program.
FileResult ReadImageFile(const std::string& path, std::vector<std::uint8_t>& bytes);

// For a file shorter than an image, a warning that names the addresses it
// lacks; empty for a file of an image's size or more.
std::string ShortFileWarning(const std::string& path, std::size_t size);

struct DecodedImage
{
    SystemValues system;
    std::string databaseStamp;                                 // 16 bytes as stored
    std::array<std::string, layout::kPresetCount> presetNames; // 16 bytes each, as stored
    std::array<std::array<GroupParameters, layout::kGroupCount>, layout::kSlotCount> slots{};
};

// Decodes sector 0 (missing bytes read as zero): the system values as after
// loading the image, each slot as after recalling it.
DecodedImage DecodeImage(const std::vector<std::uint8_t>& bytes);

} // namespace veltra::tools
