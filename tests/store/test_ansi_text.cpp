/*
 * Tests conversion between a single-byte code page and UTF-8 in both directions. ASCII and
 * embedded NULs pass through, high bytes become their Unicode characters, and unassigned bytes
 * become their C1 characters. Characters without a single-byte code, and broken UTF-8, become
 * question marks.
 */
#include "store/AnsiText.h"

#include <gtest/gtest.h>

using namespace veltra;

TEST(AnsiText, ConvertsSingleByteNamesBothWays)
{
    const struct
    {
        std::string ansi;
        std::string utf8;
    } cases[] = {
        {"DSP Preset 01   ", "DSP Preset 01   "},
        {std::string("Jazz\0\0", 6), std::string("Jazz\0\0", 6)},
        {"Caf\xE9", "Caf\xC3\xA9"},
        {"\x80 \x9F", "\xE2\x82\xAC \xC5\xB8"}, // euro sign, Y with diaeresis
        {"\x81", "\xC2\x81"},                   // unassigned code kept as its C1 character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8);
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi);
    }
}

TEST(AnsiText, CharactersWithoutASingleByteCodeBecomeQuestionMarks)
{
    EXPECT_EQ(Utf8ToAnsi("\xE6\xB5\x8B\xE8\xAF\x95 A"), "?? A"); // two Chinese characters
    EXPECT_EQ(Utf8ToAnsi("\xF0\x9F\x8E\xB5"), "?");              // outside the basic plane
    EXPECT_EQ(Utf8ToAnsi("a\xFF"
                         "b\xC3"),
              "a?b?"); // broken UTF-8
}

TEST(AnsiText, CountsTheCharactersItReplaced)
{
    // It starts at 99 to show the count is overwritten, not added to: only the Chinese character
    // counts, since é converts and the literal "?" is kept.
    std::size_t replaced = 99;
    EXPECT_EQ(Utf8ToAnsi("Caf\xC3\xA9 \xE6\xB5\x8B?", &replaced), "Caf\xE9 ??");
    EXPECT_EQ(replaced, 1u) << "a question mark of the text itself is no replacement";
    EXPECT_EQ(Utf8ToAnsi("Jazz", &replaced), "Jazz");
    EXPECT_EQ(replaced, 0u);
}
