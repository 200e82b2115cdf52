#include "session/BlockLine.h"

#include "protocol/HexDigit.h"

namespace veltra {

namespace {

constexpr std::size_t kMinLength = 44; // "longer than 43 characters"
constexpr std::size_t kCommandAt = 10; // character 11, counted from 1
constexpr std::size_t kIndexAt = 22;   // characters 23..24
constexpr std::size_t kDataAt = 24;    // character 25
constexpr std::size_t kDataSpan = 165;

// Leading hexadecimal digits of a pair; a pair that starts with no digit reads 0.
std::uint8_t HexPair(std::string_view pair)
{
    int value = 0;
    for (char c : pair) {
        const int d = HexDigitValue(c);
        if (d < 0)
            break;
        value = value * 16 + d;
    }
    return static_cast<std::uint8_t>(value);
}

} // namespace

std::optional<BlockLine> ParseBlockLine(std::string_view line, std::string_view command)
{
    if (line.size() < kMinLength || line.substr(kCommandAt, command.size()) != command)
        return std::nullopt;
    BlockLine block;
    block.index = HexPair(line.substr(kIndexAt, 2));
    std::string digits;
    for (char c : line.substr(kDataAt, kDataSpan))
        if (c != ' ')
            digits += c;
    for (std::size_t j = 0; j < block.data.size() && 2 * j < digits.size(); ++j)
        block.data[j] = HexPair(std::string_view(digits).substr(2 * j, 2));
    return block;
}

} // namespace veltra
