/*
 * Turns logged records into hex and character texts and keeps the ten-line display, cutting long
 * lines into indented continuations that scroll in at the bottom.
 */
#include "protocol/MonitorText.h"

#include "protocol/Utf8.h"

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

} // namespace

std::string DisplayText(const MonitorRecord& record)
{
    // Length 29 shows 29 bytes; length 30 shows 55, the bytes past the length appearing as 00
    // because append clears them.
    const std::size_t k = record.length < 30 ? record.length : 55;
    std::string text = " ";
    for (std::size_t i = 0; i < k; ++i)
        text += Hex2(record.payload[i]) + " ";
    return text;
}

std::string LogLine(const MonitorRecord& record)
{
    // A type of 0A prints as "A", a type of A2 as "A2".
    std::string line = "(" + Hex2(record.sequence) + ")->(" + HexNoLeadingZero(record.type) + ")";
    // A length byte is only a claim: never read past the record's payload slot.
    const std::size_t n = std::min<std::size_t>(record.length, record.payload.size());
    for (std::size_t i = 0; i < n; ++i)
        line += Hex2(record.payload[i]) + " ";
    return line;
}

std::string DisplayLine(const MonitorRecord& record, const std::string& replyText)
{
    // A receiver nibble of A marks a frame addressed to the amplifier.
    const bool sentByUs = (record.type >> 4) == 0xA;
    return std::string(sentByUs ? "S" : "R") + Hex2(record.type) + DisplayText(record) + replyText;
}

std::string BytesAsText(const MonitorRecord& record, std::size_t first, std::size_t count)
{
    std::string text;
    // Each byte becomes the code point of the same value, so byte E9 is written as the two UTF-8
    // bytes C3 A9.
    for (std::size_t i = first; i < first + count && i < record.payload.size(); ++i)
        AppendUtf8(text, record.payload[i]);
    return text;
}

void FrameDisplay::scrollIn(const std::string& line)
{
    // The top line drops out.
    std::move(lines_.begin() + 1, lines_.end(), lines_.begin());
    lines_[kLines - 1] = line;
}

void FrameDisplay::addLine(const std::string& line)
{
    std::u32string rest = DecodeUtf8(line);
    bool continuation = false;
    while (true) {
        const std::size_t counted = rest.size();
        // Lengths are counted in code points, not bytes.
        if (counted < kSplitAt + 1) {
            scrollIn(EncodeUtf8(continuation ? U"    " + rest : rest));
            return;
        }
        std::u32string head = rest.substr(0, kSplitAt);
        const char32_t next = rest[kSplitAt];
        // A letter right after the cut gets a hyphen at the end of the head.
        if ((next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z'))
            head += U'-';
        scrollIn(EncodeUtf8(continuation ? U"    " + head : head));
        // A 230-character line becomes 104, then 104 after a four-space indent, then 22 after an
        // indent; the character after each cut starts the next piece.
        rest = rest.substr(kSplitAt);
        continuation = true;
    }
}

} // namespace veltra
