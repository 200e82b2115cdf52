/*
 * Converts between Windows-1252 bytes and UTF-8 text. Reading maps each byte to a code point,
 * using the table only for 0x80..0x9F, and encodes it. Writing decodes the UTF-8 by hand and maps
 * each code point back to one byte, or to '?'.
 */
#include "store/AnsiText.h"

#include <array>
#include <cstdint>

namespace veltra {
namespace {

// Windows-1252 0x80..0x9F; the five unassigned codes keep their C1 code point.
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t CodePoint(std::uint8_t byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

void AppendUtf8(std::string& out, char32_t c)
{
    // Code points from CodePoint stay below 0x10000, so three bytes always suffice; 0xE9 gives
    // 0xC3 0xA9.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

char ToAnsi(char32_t c)
{
    // Below 0x80 and 0xA0..0xFF a byte equals its code point; anything else must be found in the
    // table.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c)
            return char(0x80 + i);
    return '?';
}

} // namespace

std::string AnsiToUtf8(std::string_view bytes)
{
    std::string out;
    for (char b : bytes)
        AppendUtf8(out, CodePoint(std::uint8_t(b)));
    return out;
}

std::string Utf8ToAnsi(std::string_view utf8, std::size_t* replaced)
{
    std::string out;
    std::size_t unmapped = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = std::uint8_t(utf8[i]);
        // The lead byte's top bits give the sequence length; a continuation byte or an unknown
        // lead gives 0.
        int length = lead < 0x80         ? 1
                     : (lead >> 5) == 6  ? 2
                     : (lead >> 4) == 14 ? 3
                     : (lead >> 3) == 30 ? 4
                                         : 0;
        if (length == 0 || i + std::size_t(length) > utf8.size()) {
            out += '?';
            ++unmapped;
            ++i;
            continue;
        }
        // Keeps the lead's payload bits: 0x7F >> 2 is 0x1F, so C3 A9 builds (0x03 << 6) | 0x29 =
        // 0xE9.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = std::uint8_t(utf8[i + std::size_t(k)]);
            valid = valid && (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        const char byte = valid ? ToAnsi(c) : '?';
        // A '?' that was typed as '?' is not counted as replaced.
        unmapped += byte == '?' && c != U'?';
        out += byte;
        // After a bad continuation byte only the lead is skipped, so that byte is read again as a
        // lead.
        i += valid ? std::size_t(length) : 1;
    }
    if (replaced)
        *replaced = unmapped;
    return out;
}

} // namespace veltra
