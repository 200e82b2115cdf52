// The console's command lines and addresses: the parsing modes byte by byte.
#include "protocol/ConsoleLine.h"

#include <gtest/gtest.h>

using namespace veltra;
using Bytes = std::vector<uint8_t>;

namespace {

struct LineCase
{
    const char* line;
    Bytes bytes;
};

const char* const kDataError = "输入数据错误";

} // namespace

TEST(ConsoleLine, ParsesHexTextAndEscapes)
{
    const LineCase cases[] = {
        {"01 33 01", {0x01, 0x33, 0x01}},
        {"1 2 a", {0x01, 0x02, 0x0A}},
        {R"(05"AB\n")", {0x05, 0x41, 0x42, 0x0A}},
        {R"("x\x41y")", {0x78, 0x41, 0x79}},
        {"   ", {}},
        {"", {}},
        {"0133FF", {0x01, 0x33, 0xFF}}, // pairs need no blank
        {"123", {0x12, 0x03}},          // a digit left at the end is a byte
        {R"(1"A"2)", {0x01, 0x41, 0x02}},
        {R"("A)", {0x41}}, // an open quote simply ends with the line
        // Escapes: letters, punctuation, octal digits, anything else as itself.
        {R"("\b\F\n\R\t\V\a")", {8, 12, 10, 13, 9, 11, 7}},
        {R"("\"\'\\\?")", {34, 39, 92, 63}},
        {R"("\0\7\8\q")", {0, 7, '8', 'q'}},
        // Hexadecimal escape: a blank stores one digit and stays, a quote stores
        // it and leaves the text, another character drops it and is text again.
        {R"("\x4 5"7)", {0x04, 0x05, 0x07}},
        {R"("\X4")", {0x04}},
        {R"("\x4z")", {'z'}},
        {R"("\x41B")", {0x41, 'B'}},
        // Text goes out in the Chinese code page, two bytes a character.
        {R"("中")", {0xD6, 0xD0}},
    };
    for (const LineCase& c : cases) {
        const ConsoleLineResult result = ParseConsoleLine(c.line);
        EXPECT_TRUE(result.ok) << c.line;
        EXPECT_EQ(result.bytes, c.bytes) << c.line;
    }
}

TEST(ConsoleLine, RefusesCharactersWithoutMeaning)
{
    for (const char* line : {"0G", "01,02", "1\t2", "01 33 0x", "中"}) {
        const ConsoleLineResult result = ParseConsoleLine(line);
        EXPECT_FALSE(result.ok) << line;
        EXPECT_EQ(result.error, kDataError) << line;
        EXPECT_TRUE(result.bytes.empty()) << line;
    }
}

TEST(ConsoleLine, DestinationAddress)
{
    struct Case
    {
        const char* text;
        std::optional<int> value;
        const char* error;
    };
    const Case cases[] = {
        {"0", 0, ""},
        {"9", 9, ""},
        {"10", 10, ""},
        {"15", 15, ""},
        {"a", 10, ""},
        {"F", 15, ""},
        {"", std::nullopt, "请输入目的地址"},
        {"16", std::nullopt, "地址输入错误"},
        {"G", std::nullopt, "地址输入错误"},
        {"/", std::nullopt, "地址输入错误"},
        {":", std::nullopt, "地址输入错误"},
        {" 1", std::nullopt, "地址输入错误"},
        {"99999999999", std::nullopt, "地址输入错误"},
    };
    for (const Case& c : cases) {
        const AddressCheck check = ParseDestinationAddress(c.text);
        EXPECT_EQ(check.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(check.error, c.error) << '"' << c.text << '"';
    }
}

TEST(ConsoleLine, LocalAddressIsDecimalElseHexadecimal)
{
    const std::pair<const char*, std::optional<uint8_t>> cases[] = {
        {"2", 2},
        {"10", 10},
        {"A", 10},
        {"ff", 255},
        {"255", 255},
        {"", std::nullopt},
        {"G", std::nullopt},
        {"256", std::nullopt},
        {"-1", std::nullopt},
        {"99999999999999999999999", std::nullopt}, // refused, not overflowing
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ParseLocalAddress(text), value) << '"' << text << '"';
}
