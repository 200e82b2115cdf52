/*
 * Turns what is typed on the service console into checked addresses and payload bytes. The
 * destination check accepts 0..15 as decimal digits or as one letter A..F, and returns the message
 * text for each refusal. The local-address check reads a byte as decimal when every character is a
 * digit and as hexadecimal otherwise. The line parser runs a state machine over the decoded
 * characters, switching between hex pairs, quoted text and escapes, and sends non-ASCII text
 * through the Chinese code page one character at a time.
 */
#include "protocol/CommandLine.h"

#include "protocol/HexDigit.h"

#include "protocol/Utf8.h"

#include <algorithm>
#include <cctype>
#include <iconv.h>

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
    // A fresh conversion descriptor is opened and closed for every non-ASCII character, so no
    // conversion state carries from one character to the next.
    iconv_t cd = iconv_open("GBK", "UTF-32LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        out.push_back('?');
        return;
    }
    // The code point is laid out as four little-endian bytes to match the UTF-32LE source; the
    // 8-byte result leaves room for the one or two bytes a character takes.
    char in[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                  static_cast<char>((c >> 16) & 0xFF), static_cast<char>((c >> 24) & 0xFF)};
    char result[8];
    char* inPtr = in;
    char* outPtr = result;
    std::size_t inLeft = sizeof in, outLeft = sizeof result;
    // Only a failed conversion gives "?"; otherwise the bytes written up to outPtr are appended.
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        out.push_back('?');
    else
        out.insert(out.end(), result, outPtr);
    iconv_close(cd);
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
    // These compare whole strings, not single characters: any text sorting before "0", such as one
    // starting with a space, is refused here.
    if (upper < "0")
        return {std::nullopt, invalid};
    int value = 0;
    // Text sorting after "9" takes the letter branch, which accepts any text from "A" up to "F"
    // and keeps only its first letter: "c" gives 12 and "AB" gives 10, while "F1" sorts after "F"
    // and "99" before "A", so both are refused.
    if (upper > "9") {
        if (upper < "A" || upper > "F")
            return {std::nullopt, invalid};
        value = upper[0] - 'A' + 10;
    } else {
        // Leading digits, as a number is read from the front of a text.
        std::size_t i = 0;
        // Reading stops at the first non-digit, so "5X" gives 5; the check inside the loop refuses
        // "16" at 16 and "123" at 12 before more digits are read.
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
    // A text of digits only is read as decimal even though it is also valid hex, so "10" is ten
    // and "1F" is thirty-one.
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
        // The value is at most 255 before each step, so value * 16 + 15 stays far below the
        // unsigned limit; "FF" gives 255, while "256" and "1FF" are refused.
        if (value > 255)
            return std::nullopt;
    }
    return static_cast<uint8_t>(value);
}

CommandLineResult ParseCommandLine(const std::string& line)
{
    enum class Mode
    {
        Hex,
        Text,
        Escape,
        HexEscape
    };
    CommandLineResult result;
    Mode mode = Mode::Hex;
    int pending = -1; // a single hex digit waiting for its partner
    auto flushPending = [&] {
        if (pending >= 0)
            result.bytes.push_back(static_cast<uint8_t>(pending));
        pending = -1;
    };
    const std::u32string chars = DecodeUtf8(line);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        switch (mode) {
        case Mode::Hex:
            // Digits pair up high nibble first: "7F" gives 7F; "123" gives 12 and a lone 3, which
            // the final flush sends as 03.
            if (HexDigitValue(c) >= 0) {
                if (pending < 0) {
                    pending = HexDigitValue(c);
                } else {
                    result.bytes.push_back(static_cast<uint8_t>(pending * 16 + HexDigitValue(c)));
                    pending = -1;
                }
            } else if (c == ' ') {
                // A space or an opening quote ends a lone digit as a byte of its own, so "A B"
                // gives 0A 0B.
                flushPending();
            } else if (c == '"') {
                flushPending();
                mode = Mode::Text;
            } else {
                // Any other character outside quotes, such as a comma, a tab or a letter past F,
                // discards everything parsed so far and leaves ok false.
                result.bytes.clear();
                result.error = "输入数据错误";
                return result;
            }
            break;
        case Mode::Text:
            // Inside quotes a quote closes the text and a backslash starts an escape; everything
            // else goes through the code page, so a quoted AB gives 41 42.
            if (c == '"')
                mode = Mode::Hex;
            else if (c == '\\')
                mode = Mode::Escape;
            else
                AppendCodePage(result.bytes, c);
            break;
        case Mode::Escape: {
            mode = Mode::Text;
            // Each escape takes one character and returns to text; letter escapes match either
            // case, so \N is a line feed like \n and \A is the bell.
            switch (c) {
            case 'b':
            case 'B':
                result.bytes.push_back(8);
                break;
            case 'f':
            case 'F':
                result.bytes.push_back(12);
                break;
            case 'n':
            case 'N':
                result.bytes.push_back(10);
                break;
            case 'r':
            case 'R':
                result.bytes.push_back(13);
                break;
            case 't':
            case 'T':
                result.bytes.push_back(9);
                break;
            case 'v':
            case 'V':
                result.bytes.push_back(11);
                break;
            case 'a':
            case 'A':
                result.bytes.push_back(7);
                break;
            case '"':
                result.bytes.push_back(34);
                break;
            case '\'':
                result.bytes.push_back(39);
                break;
            case '\\':
                result.bytes.push_back(92);
                break;
            case '?':
                result.bytes.push_back(63);
                break;
            case 'x':
            case 'X':
                mode = Mode::HexEscape;
                break;
            default:
                // An octal digit gives only its own value: \12 gives 01 followed by the text
                // character 2 (32); any other character after the backslash stands for itself.
                if (c >= '0' && c <= '7')
                    result.bytes.push_back(static_cast<uint8_t>(c - '0'));
                else
                    AppendCodePage(result.bytes, c);
            }
            break;
        }
        case Mode::HexEscape:
            if (HexDigitValue(c) >= 0) {
                if (pending < 0) {
                    pending = HexDigitValue(c);
                } else {
                    result.bytes.push_back(static_cast<uint8_t>(pending * 16 + HexDigitValue(c)));
                    pending = -1;
                    mode = Mode::Text;
                }
            } else if (c == ' ') {
                // A space ends a lone digit but stays in the \x escape, while a quote ends both
                // the escape and the quoted text.
                flushPending();
            } else if (c == '"') {
                flushPending();
                mode = Mode::Hex;
            } else {
                pending = -1; // a lone digit before another character is dropped
                // For example \x4g drops the 4, returns to text and reads g again, giving 67.
                mode = Mode::Text;
                --i; // read it again as text
            }
            break;
        }
    }
    // A lone digit left at the end becomes a byte; an unclosed quote or a trailing backslash is
    // not an error, and the backslash adds nothing.
    flushPending();
    result.ok = true;
    return result;
}

} // namespace veltra
