// Files as measurement and equaliser programs write them: channel sections, bandwidth
// notations, and UTF-16 or UTF-8 with a byte-order mark.
#include "FlatBands.h"
#include "filters/FilterImport.h"
#include "filters/FitReport.h"

#include <gtest/gtest.h>

#include <string>

namespace veltra::filters {
namespace {

// Feeds files shaped as other programs write them to ReadFilterText and ImportFilterText. Channel
// sections decide which import a filter joins, bandwidth notations are compared with QFromOctaves,
// UTF-16 in both byte orders and UTF-8 with a mark are read alike, and ZeroedText names the bands
// left flat. Utf16 builds a test file from ASCII by writing its byte-order mark first and widening
// each character to two bytes with a zero high byte.
std::string Utf16(const std::string& ascii, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        // The zero byte comes first for big-endian order and second for little-endian.
        bytes += bigEndian ? '\0' : c;
        bytes += bigEndian ? c : '\0';
    }
    return bytes;
}

TEST(FilterToolFiles, ChannelSectionsGoToTheirChannels)
{
    const std::string text = "Preamp: -3 dB\n"
                             "Channel: L\n"
                             "Filter 1: ON PK Fc 100 Hz Gain -3 dB Q 2\n"
                             "Channel: R\n"
                             "Filter 1: ON PK Fc 200 Hz Gain -4 dB Q 2\n"
                             "Filter 2: ON PK Fc 300 Hz Gain 2 dB Q 1\n"
                             "Channel: C\n"
                             "Filter 1: ON PK Fc 400 Hz Gain 2 dB Q 1\n"
                             "Channel: L R\n"
                             "Filter 5: ON PK Fc 5000 Hz Gain 1 dB Q 1\n";
    const FilterImportResult result = ImportFilterText(text, Flat());
    ASSERT_TRUE(result.ok()) << result.error;
    // Only the L and R sections give imports, one each, left first.
    ASSERT_EQ(result.imports.size(), 2u);
    const FilterImport& left = result.imports[0];
    const FilterImport& right = result.imports[1];
    EXPECT_EQ(left.target, ImportTarget::Ch1);
    EXPECT_EQ(right.target, ImportTarget::Ch2);
    ASSERT_EQ(left.text.peaking.size(), 2u);
    EXPECT_EQ(left.text.peaking[0].frequencyHz, 100);
    EXPECT_EQ(left.text.peaking[1].frequencyHz, 5000);
    ASSERT_EQ(right.text.peaking.size(), 3u);
    EXPECT_EQ(right.text.peaking[0].frequencyHz, 200);
    // A Ch1 or Ch2 target gives its own group here even though the second argument names the other
    // channel.
    EXPECT_EQ(TargetGroups(left.target, 1, false), std::vector<int>{0});
    EXPECT_EQ(TargetGroups(right.target, 0, true), std::vector<int>{1});
    EXPECT_NE(NotTakenText(left.text).find("channels the amplifier does not have, not taken: "
                                           "line 8"),
              std::string::npos);

    // Sections naming both channels alike: one import for both.
    const FilterImportResult both =
        ImportFilterText("Channel: all\nFilter: ON PK Fc 100 Hz Gain -3 dB Q 2\n", Flat());
    ASSERT_TRUE(both.ok()) << both.error;
    ASSERT_EQ(both.imports.size(), 1u);
    EXPECT_EQ(both.imports[0].target, ImportTarget::BothChannels);
    // Channel: all puts the filter in both channels alike, so a single import targets both and
    // maps to groups 0 and 1.
    EXPECT_EQ(TargetGroups(ImportTarget::BothChannels, 0, false), (std::vector<int>{0, 1}));

    // No sections: the shown channel, as before.
    const FilterImportResult plain =
        ImportFilterText("Filter: ON PK Fc 100 Hz Gain -3 dB Q 2\n", Flat(), 1);
    ASSERT_TRUE(plain.ok());
    // Without Channel lines the import goes to the channel passed as the third argument.
    EXPECT_EQ(plain.imports[0].target, ImportTarget::ShownChannel);
    EXPECT_EQ(TargetGroups(ImportTarget::ShownChannel, 1, false), std::vector<int>{1});
}

TEST(FilterToolFiles, BandwidthNotations)
{
    const struct
    {
        std::string line;
        // Expected Q within 1e-9, so each notation must reduce to the same formula: BW/60 20 is
        // 20/60 = 1/3 octave, and BW 100 Hz at 1000 Hz gives 1000/100 = 10.
        double q;
    } cases[] = {
        // Sixtieths of an octave: 20 is a third of an octave, 60 one octave.
        {"Filter 1: ON PK Fc 63 Hz Gain -4 dB BW/60 20", QFromOctaves(1.0 / 3)},
        {"Filter 1: ON PK Fc 63 Hz Gain -4 dB BW/60 60", QFromOctaves(1)},
        {"Filter 1: ON PK Fc 63 Hz Gain -4 dB BW Oct 0.5", QFromOctaves(0.5)},
        {"Filter 1: ON PK Fc 1000 Hz Gain -4 dB BW 100 Hz", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const FilterTextResult result = ReadFilterText(c.line);
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_NEAR(result.filters.peaking[0].q, c.q, 1e-9);
    }
    // Pins the third-octave Q itself, so the cases above cannot agree with a wrong QFromOctaves.
    EXPECT_NEAR(QFromOctaves(1.0 / 3), 4.318, 0.001);
}

TEST(FilterToolFiles, ByteOrderMarksAndUtf16)
{
    const std::string text = "Channel: L\r\nFilter 1: ON PK Fc 100 Hz Gain -3 dB Q 2\r\n";
    for (const std::string& bytes :
         {Utf16(text, false), Utf16(text, true), "\xEF\xBB\xBF" + text}) {
        const FilterTextResult result = ReadFilterText(bytes);
        ASSERT_TRUE(result.ok()) << result.error;
        ASSERT_EQ(result.filters.peaking.size(), 1u);
        EXPECT_EQ(result.filters.peaking[0].line, 2);
        EXPECT_EQ(result.filters.peaking[0].channels, ChannelLeft);
        EXPECT_EQ(result.filters.peaking[0].frequencyHz, 100);
    }
    // Half a character at the end, a lone surrogate: refused, not guessed at.
    for (const std::string& broken :
         {Utf16(text, false) + "F", std::string("\xFF\xFE\x00\xD8\x41\x00", 6)}) {
        // An odd trailing byte and a lone surrogate both get the UTF-16 refusal rather than a
        // partly read file.
        const FilterTextResult result = ReadFilterText(broken);
        EXPECT_EQ(result.error, "The file starts as UTF-16 text but is not whole UTF-16.");
    }
}

TEST(FilterToolFiles, OffLinesAndFlatBandsAreNamed)
{
    // The two ON peaking filters take bands 1 and 2, so bands 3 to 11 are set to 0 dB. The OFF
    // filter is named by its line as taking no band.
    const FilterImportResult result = ImportFilterText("Filter 1: ON PK Fc 100 Hz Gain -3 dB Q 2\n"
                                                       "Filter 2: OFF PK Fc 200 Hz Gain -3 dB Q 2\n"
                                                       "Filter 3: ON PK Fc 300 Hz Gain 2 dB Q 1\n",
                                                       Flat());
    ASSERT_TRUE(result.ok()) << result.error;
    const FilterImport& import = result.imports[0];
    EXPECT_EQ(ZeroedText(ChosenBands(import, false), import.text),
              "Set to 0 dB: band 3, 4, 5, 6, 7, 8, 9, 10, 11. The file's OFF filters (line 2) "
              "take no band.");
}

} // namespace
} // namespace veltra::filters
