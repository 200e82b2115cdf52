#pragma once
// Reading one flash-image block out of a monitor log line. The transfer logic
// works on the log line ("(SS)->(T)05 2F 00 xx ii d0 d1 ... "), by character
// position, as the amplifier's blocks have always been read: the command at
// characters 11..18 (from 1), the block index at 23..24, the data from 25 on.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltra {

struct BlockLine
{
    std::uint8_t index = 0;
    std::array<std::uint8_t, 32> data{};
};

// Command texts at characters 11..18.
inline constexpr std::string_view kImageBlockCommand = "05 2F 00";
inline constexpr std::string_view kWorkingBlockCommand = "05 2F 02";

// The block carried by a log line that is longer than 43 characters and shows
// command at characters 11..18; nullopt for any other line. The data are the
// hexadecimal pairs of the 165 characters from character 25 with the blanks
// removed; pairs missing from a short line read as 0.
std::optional<BlockLine> ParseBlockLine(std::string_view line, std::string_view command);

} // namespace veltra
