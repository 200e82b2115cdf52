#include "protocol/MonitorText.h"

#include <algorithm>
#include <cstdio>

namespace veltra {

namespace {

std::string Hex2(uint8_t value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

std::string HexNoLeadingZero(uint8_t value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::u32string ToUtf32(const std::string& s)
{
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t c = extra == 0   ? b
                     : extra == 1 ? (b & 0x1F)
                     : extra == 2 ? (b & 0x0F)
                                  : (b & 0x07);
        for (int k = 1; k <= extra && i + k < s.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += c;
        i += 1 + extra;
    }
    return out;
}

std::string ToUtf8(const std::u32string& s)
{
    std::string out;
    for (char32_t c : s)
        AppendUtf8(out, c);
    return out;
}

} // namespace

std::string DisplayText(const MonitorRecord& record)
{
    const std::size_t k = record.length < 30 ? record.length : 55;
    std::string text = " ";
    for (std::size_t i = 0; i < k; ++i)
        text += Hex2(record.payload[i]) + " ";
    return text;
}

std::string LogLine(const MonitorRecord& record)
{
    std::string line = "(" + Hex2(record.sequence) + ")->(" + HexNoLeadingZero(record.type) + ")";
    // A length byte is only a claim: never read past the record's payload slot.
    const std::size_t n = std::min<std::size_t>(record.length, record.payload.size());
    for (std::size_t i = 0; i < n; ++i)
        line += Hex2(record.payload[i]) + " ";
    return line;
}

std::string DisplayLine(const MonitorRecord& record, const std::string& replyText)
{
    const bool sentByUs = (record.type >> 4) == 0xA;
    return std::string(sentByUs ? "S" : "R") + Hex2(record.type) + DisplayText(record) + replyText;
}

std::string BytesAsText(const MonitorRecord& record, std::size_t first, std::size_t count)
{
    std::string text;
    for (std::size_t i = first; i < first + count && i < record.payload.size(); ++i)
        AppendUtf8(text, record.payload[i]);
    return text;
}

void FrameDisplay::scrollIn(const std::string& line)
{
    std::move(lines_.begin() + 1, lines_.end(), lines_.begin());
    lines_[kLines - 1] = line;
}

void FrameDisplay::addLine(const std::string& line)
{
    std::u32string rest = ToUtf32(line);
    bool continuation = false;
    while (true) {
        const std::size_t counted = rest.size();
        if (counted < kSplitAt + 1) {
            scrollIn(ToUtf8(continuation ? U"    " + rest : rest));
            return;
        }
        std::u32string head = rest.substr(0, kSplitAt);
        const char32_t next = rest[kSplitAt];
        if ((next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z'))
            head += U'-';
        scrollIn(ToUtf8(continuation ? U"    " + head : head));
        rest = rest.substr(kSplitAt);
        continuation = true;
    }
}

} // namespace veltra
