/*
 * Turns the raw bytes of a filter file into UTF-8. A UTF-16 byte-order mark selects the byte
 * order, and every code unit is decoded and re-encoded. A UTF-8 mark is dropped, and any other
 * bytes pass through untouched. FromUtf16 refuses the whole text, returning nullopt, for an odd
 * length or an unpaired surrogate.
 */
#include "filters/TextEncoding.h"

#include <cstdint>

namespace veltra::filters {

namespace {

void AppendUtf8(std::string& out, std::uint32_t c)
{
    // Encodes one code point in 1 to 4 bytes chosen by its range. For example, U+00E9 is below
    // 0x800 and becomes 0xC3 0xA9.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::optional<std::string> FromUtf16(std::string_view bytes, bool bigEndian)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    auto unit = [&](std::size_t i) {
        const auto first = std::uint32_t(static_cast<unsigned char>(bytes[i]));
        const auto second = std::uint32_t(static_cast<unsigned char>(bytes[i + 1]));
        return bigEndian ? (first << 8 | second) : (second << 8 | first);
    };
    std::string out;
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        std::uint32_t c = unit(i);
        // A low surrogate is valid only right after a high one; met on its own, it ends the
        // decode.
        if (c >= 0xDC00 && c <= 0xDFFF)
            return std::nullopt;
        if (c >= 0xD800 && c <= 0xDBFF) {
            // A high surrogate in the last unit has no low unit to pair with.
            if (i + 2 >= bytes.size())
                return std::nullopt;
            const std::uint32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                return std::nullopt;
            // For example, 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. i then
            // moves past the low unit as well.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        AppendUtf8(out, c);
    }
    return out;
}

} // namespace

std::optional<std::string> DecodeFilterBytes(std::string_view bytes)
{
    // The two mark bytes are cut off before decoding, so the output never starts with a byte-order
    // mark.
    if (bytes.starts_with("\xFF\xFE"))
        return FromUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF"))
        return FromUtf16(bytes.substr(2), true);
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    return std::string(bytes);
}

} // namespace veltra::filters
