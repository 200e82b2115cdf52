/*
 * Checks the two address boxes of the service console and turns a command line into payload bytes.
 * Outside quotes a line is read as hex pairs with optional spaces; inside quotes it is text in the
 * Chinese code page, with C-style escapes and \x hex escapes. A character that has no meaning
 * outside quotes refuses the whole line. Escape bytes come from a lookup table, and one
 * digit-pairing helper serves both hex pairs and \x escapes, sharing a single pending digit.
 */
#include "protocol/ConsoleLine.h"

#include "protocol/HexDigit.h"

#include "protocol/Utf8.h"

#include <algorithm>
#include <cctype>
#include <iconv.h>
#include <optional>
#include <utility>

namespace veltra {

namespace {

// One character in the Chinese code page: ASCII as itself, others as the lead
// and trail byte; a character the code page lacks becomes "?".
void AppendCodePage(std::vector<uint8_t>& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<uint8_t>(c));
        return;
    }
    iconv_t cd = iconv_open("GBK", "UTF-32LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        out.push_back('?');
        return;
    }
    char in[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                  static_cast<char>((c >> 16) & 0xFF), static_cast<char>((c >> 24) & 0xFF)};
    char result[8];
    char* inPtr = in;
    char* outPtr = result;
    std::size_t inLeft = sizeof in, outLeft = sizeof result;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        out.push_back('?');
    else
        out.insert(out.end(), result, outPtr);
    iconv_close(cd);
}

// The byte of a C-style escape (the character after a backslash), or nothing
// when the character stands for itself.
std::optional<uint8_t> EscapedByte(char32_t c)
{
    // The entries are lower case and x is absent, because the caller turns \x into a hex escape
    // before asking.
    static constexpr std::pair<char32_t, uint8_t> kEscapes[] = {
        {'b', 8}, {'f', 12}, {'n', 10},  {'r', 13},  {'t', 9}, {'v', 11},
        {'a', 7}, {'"', 34}, {'\'', 39}, {'\\', 92}, {'?', 63}};
    // Only ASCII capitals are folded, so \T and \t both give 9 and \A gives 7; the quote,
    // apostrophe, backslash and question mark match as they are.
    const char32_t lower = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
    for (const auto& [escape, byte] : kEscapes)
        if (lower == escape)
            return byte;
    // Checked after the table, a single octal digit gives its own value: \5 gives 05, while \8 or
    // \9 give nothing and stand for themselves.
    if (c >= '0' && c <= '7')
        return static_cast<uint8_t>(c - '0');
    return std::nullopt;
}

} // namespace

AddressCheck ParseDestinationAddress(const std::string& text)
{
    std::string upper = text;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper.empty())
        return {std::nullopt, "请输入目的地址"};
    const std::string invalid = "地址输入错误";
    // The lexicographic comparisons sort the text into a digit branch and a letter branch: "7" and
    // "12" read as digits, "b" and "E" as letters, and " 3", "G" or "9A" are refused.
    if (upper < "0")
        return {std::nullopt, invalid};
    int value = 0;
    if (upper > "9") {
        if (upper < "A" || upper > "F")
            return {std::nullopt, invalid};
        value = upper[0] - 'A' + 10;
    } else {
        // Leading digits, as a number is read from the front of a text.
        std::size_t i = 0;
        while (i < upper.size() && std::isdigit(static_cast<unsigned char>(upper[i]))) {
            value = value * 10 + (upper[i] - '0');
            if (value > 15)
                return {std::nullopt, invalid};
            ++i;
        }
    }
    if (value > 15)
        return {std::nullopt, invalid};
    return {value, {}};
}

std::optional<uint8_t> ParseLocalAddress(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    // An all-digit text wins over hex, so "12" is twelve, while "C" or "0C" are read as hex,
    // twelve.
    const bool decimal =
        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
    const bool hex =
        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
    if (!decimal && !hex)
        return std::nullopt;
    // Accumulated by hand: a long run of digits must be refused, not overflow.
    const unsigned base = decimal ? 10 : 16;
    unsigned value = 0;
    for (const char c : text) {
        value = value * base + static_cast<unsigned>(HexDigitValue(static_cast<unsigned char>(c)));
        // The check runs after every digit, which also keeps the multiplication from overflowing:
        // "300" stops at 300 and "FFF" at 4095.
        if (value > 255)
            return std::nullopt;
    }
    return static_cast<uint8_t>(value);
}

ConsoleLineResult ParseConsoleLine(const std::string& line)
{
    enum class Mode
    {
        Hex,
        Text,
        Escape,
        HexEscape
    };
    ConsoleLineResult result;
    Mode mode = Mode::Hex;
    int pending = -1; // a single hex digit waiting for its partner
    auto flushPending = [&] {
        if (pending >= 0)
            result.bytes.push_back(static_cast<uint8_t>(pending));
        pending = -1;
    };
    // Holds a first digit or completes a byte with the second; true when completed.
    auto takeDigit = [&](int digit) {
        if (pending < 0) {
            pending = digit;
            return false;
        }
        // The first digit is the high nibble: 4 then 1 gives 41.
        result.bytes.push_back(static_cast<uint8_t>(pending * 16 + digit));
        pending = -1;
        return true;
    };
    const std::u32string chars = DecodeUtf8(line);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        // Looked up for every character, though only the hex and \x modes use it.
        const int digit = HexDigitValue(c);
        switch (mode) {
        case Mode::Hex:
            if (digit >= 0) {
                // The completion result is not needed here, since hex pairs simply continue:
                // "0102" gives 01 02.
                takeDigit(digit);
            } else if (c == ' ') {
                flushPending();
            } else if (c == '"') {
                flushPending();
                mode = Mode::Text;
            } else {
                // A refused line keeps no partial bytes, and ok stays false.
                result.bytes.clear();
                result.error = "输入数据错误";
                return result;
            }
            break;
        case Mode::Text:
            if (c == '"')
                mode = Mode::Hex;
            else if (c == '\\')
                mode = Mode::Escape;
            else
                AppendCodePage(result.bytes, c);
            break;
        case Mode::Escape:
            mode = Mode::Text;
            // The mode goes back to text first, so every escape except \x consumes exactly one
            // character; one that is neither x nor in the table, such as \q, is appended as
            // itself.
            if (c == 'x' || c == 'X')
                mode = Mode::HexEscape;
            else if (const auto code = EscapedByte(c))
                result.bytes.push_back(*code);
            else
                AppendCodePage(result.bytes, c);
            break;
        case Mode::HexEscape:
            if (digit >= 0) {
                // A \x escape ends after two digits, so \x41B gives 41 and then B as text (42).
                if (takeDigit(digit))
                    mode = Mode::Text;
            } else if (c == ' ') {
                flushPending();
            } else if (c == '"') {
                flushPending();
                mode = Mode::Hex;
            } else {
                pending = -1; // a lone digit before another character is dropped
                mode = Mode::Text;
                --i; // read it again as text
            }
            break;
        }
    }
    // A digit still pending at the end, from hex pairs or an unfinished \x escape, becomes its own
    // byte: "ABC" gives AB 0C.
    flushPending();
    result.ok = true;
    return result;
}

} // namespace veltra
