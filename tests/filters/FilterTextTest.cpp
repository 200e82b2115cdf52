// Reading measurement programs' filter lists: the line layouts both programs write, what is
// passed over, what is listed as not taken, and every refusal.
#include "filters/FilterText.h"

#include <gtest/gtest.h>

#include <string>

namespace veltra::filters {
namespace {

// Checks ReadFilterText, which turns a filter list into peaking filters, filters listed as not
// taken, preamp lines and a count of filter lines, or else refuses the whole text with one
// message. The tests cover the spellings a peaking line may take, a full file with titles,
// comments, OFF filters and other types, the size limit, carriage-return line ends and the limit
// of eleven peaking filters. Each refusal case also checks that nothing else comes back, so a
// caller can rely on an empty result whenever ok() is false.
TEST(FilterText, ReadsEveryWayAPeakingFilterIsWritten)
{
    const struct
    {
        std::string line;
        // Expected filter number; 0 where no number follows the word Filter.
        int number;
        double frequencyHz;
        double gainDb;
        // Expected Q. For bandwidth forms it is derived: BW Oct 1 gives sqrt(2)/(2-1) = 1.414, BW
        // 2 Oct gives 2/3, and BW 250 Hz at Fc 1000 Hz gives 1000/250 = 4.
        double q;
    } cases[] = {
        {"Filter  1: ON  PK       Fc   100.0 Hz  Gain  -3.0 dB  Q  1.410", 1, 100, -3, 1.41},
        {"Filter: ON PK Fc 100 Hz Gain -3 dB Q 1.41", 0, 100, -3, 1.41},
        {"Filter 7: ON PK Fc 1 kHz Gain +2.5 dB Q 0.7", 7, 1000, 2.5, 0.7},
        {"filter 2: on pk fc 250Hz gain -1dB q 2", 2, 250, -1, 2},
        {"Filter12:ON PK Fc 1.5kHz Gain 0 dB Q 5", 12, 1500, 0, 5},
        {"\tFilter 6:\tON\tPK\tFc\t80\tHz\tGain\t-2\tdB\tQ\t3", 6, 80, -2, 3},
        {"Filter 5: ON PK Fc 63 Hz Gain -6 dB Q 4 # the room mode", 5, 63, -6, 4},
        {"Filter 3: ON PK Fc 1 Hz Gain 100 dB Q 1", 3, 1, 100, 1},
        {"Filter 3: ON PK Fc 100000 Hz Gain -100 dB Q 1", 3, 100000, -100, 1},
        {"Filter 3: ON PK Fc 2.5e3 Hz Gain -1.5e0 dB Q 1e1", 3, 2500, -1.5, 10},
        // Bandwidth in octaves: Q = sqrt(2^N) / (2^N - 1).
        {"Filter: ON PK Fc 1000 Hz Gain 4 dB BW Oct 1", 0, 1000, 4, 1.4142135623730951},
        {"Filter: ON PK Fc 1000 Hz Gain 4 dB BW 2 Oct", 0, 1000, 4, 2.0 / 3.0},
        {"Filter: ON PK Fc 1000 Hz Gain 4 dB BW/Oct 0.3333333333", 0, 1000, 4, 4.3184727},
        // Bandwidth in Hz: Q = Fc / BW.
        {"Filter: ON PK Fc 1000 Hz Gain 4 dB BW 250 Hz", 0, 1000, 4, 4},
        // The last width written counts.
        {"Filter: ON PK Fc 1000 Hz Gain 4 dB BW Oct 1 Q 2", 0, 1000, 4, 2},
    };
    for (const auto& c : cases) {
        // Names the line in any failure below, since one loop runs every case.
        SCOPED_TRACE(c.line);
        const FilterTextResult result = ReadFilterText(c.line);
        // ASSERT ends the test at the first refused line, so peaking[0] below is never read from
        // an empty list.
        ASSERT_TRUE(result.ok()) << result.error;
        ASSERT_EQ(result.filters.peaking.size(), 1u);
        const AskedFilter& f = result.filters.peaking[0];
        // Each case is a one-line text, and lines count from 1.
        EXPECT_EQ(f.line, 1);
        EXPECT_EQ(f.number, c.number);
        EXPECT_DOUBLE_EQ(f.frequencyHz, c.frequencyHz);
        EXPECT_DOUBLE_EQ(f.gainDb, c.gainDb);
        // Compared within a tolerance because the third-octave expectation 4.3184727 is rounded:
        // 2^(1/3) = 1.2599, its square root is 1.1225, and 1.1225 / 0.2599 is about 4.3185.
        EXPECT_NEAR(f.q, c.q, 1e-6);
    }
}

TEST(FilterText, AWholeFilePassesOverTitlesAndListsWhatIsNotTaken)
{
    // A byte-order mark, Windows line ends, titles and notes, comments, OFF filters and empty
    // slots, shelves and other types, and preamp lines.
    const std::string text =
        "\xEF\xBB\xBF"
        "Filter Settings file\r\n"                   // 1
        "\r\n"                                       // 2
        "Notes: measured at the listening seat\r\n"  // 3
        "Equaliser: Generic\r\n"                     // 4
        "# Filters: ON PK Fc 1 Hz Gain 1 dB Q 1\r\n" // 5
        "Preamp: -6 dB\r\n"                          // 6
        "Filter  1: ON  PK       Fc   125.0 Hz  Gain  -4.0 dB  Q  2.000\r\n"
        "Filter  2: ON  LS 12dB  Fc    80.0 Hz  Gain   3.0 dB\r\n" // 8
        "Filter  3: OFF PK       Fc   900.0 Hz  Gain  -2.0 dB  Q  1.000\r\n"
        "Filter  4: ON  None\r\n" // 10
        "Filter  5: ON  PK       Fc    45.0 Hz  Gain  -8.5 dB  Q  6.000\r\n"
        "Filter  6: ON  HS       Fc  8000.0 Hz  Gain  -2.0 dB\r\n" // 12
        "Filter  7: ON  Modal    Fc    52.0 Hz  Gain  -5.0 dB  T60 target 300 ms\r\n"
        "Filter  8: OFF LP       Fc 20000.0 Hz\r\n"      // 14
        "Preamp: -1.5dB\r\n"                             // 15
        "Filter 9: ON LSC 6 dB Fc 100 Hz Gain 2 dB\r\n"; // 16
    const FilterTextResult result = ReadFilterText(text);
    ASSERT_TRUE(result.ok()) << result.error;
    const FilterText& f = result.filters;
    ASSERT_EQ(f.peaking.size(), 2u);
    EXPECT_EQ(f.peaking[0].line, 7);
    EXPECT_EQ(f.peaking[0].frequencyHz, 125);
    EXPECT_EQ(f.peaking[1].line, 11);
    EXPECT_EQ(f.peaking[1].gainDb, -8.5);
    ASSERT_EQ(f.notTaken.size(), 4u);
    // The type text keeps a written slope, as in LS 12dB, while LSC 6 dB is expected as LSC alone.
    const std::pair<int, std::string> notTaken[] = {
        {8, "LS 12dB"}, {12, "HS"}, {13, "Modal"}, {16, "LSC"}};
    for (std::size_t i = 0; i < f.notTaken.size(); ++i) {
        EXPECT_EQ(f.notTaken[i].line, notTaken[i].first);
        EXPECT_EQ(f.notTaken[i].type, notTaken[i].second);
    }
    // Every Preamp line is kept with its line number, in order, whether or not a space comes
    // before dB.
    ASSERT_EQ(f.preamps.size(), 2u);
    EXPECT_EQ(f.preamps[0].line, 6);
    EXPECT_EQ(f.preamps[0].gainDb, -6);
    EXPECT_EQ(f.preamps[1].line, 15);
    EXPECT_EQ(f.preamps[1].gainDb, -1.5);
    EXPECT_EQ(f.filterLines, 9);
}

// The limit is inclusive: a text of exactly MaxFilterTextBytes bytes is read, while one byte more
// is refused in the refusal test.
TEST(FilterText, ATextOfExactlyTheLimitIsRead)
{
    std::string text = "Filter: ON PK Fc 100 Hz Gain -3 dB Q 1.41\n";
    // Pads with spaces after the last newline, which leaves a final line of blanks that is passed
    // over.
    text.resize(MaxFilterTextBytes, ' ');
    EXPECT_TRUE(ReadFilterText(text).ok());
}

// Builds count numbered ON PK lines with distinct Fc values 100, 101 and so on, each ending in a
// newline.
std::string PeakingFilters(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "Filter " + std::to_string(i + 1) + ": ON PK Fc " + std::to_string(100 + i) +
                " Hz Gain -1 dB Q 1\n";
    return text;
}

// Every case is refused as a whole: the checks after the call require that no peaking or not-taken
// filter comes back alongside the message.
TEST(FilterText, RefusesBadInputWithAMessageAndProducesNothing)
{
    const std::string good = "Filter: ON PK Fc 100 Hz Gain -3 dB Q 1.41\n";
    std::string oversized = good;
    // One byte over the limit. The only filter line in it is good, so the size alone causes the
    // refusal.
    oversized.resize(MaxFilterTextBytes + 1, ' ');
    const struct
    {
        std::string text;
        // The exact text expected in result.error.
        std::string message;
    } cases[] = {
        {good + std::string("\0", 1), "The file is not a text file."},
        {good + "\x01\x02\x03", "The file is not a text file."},
        {oversized, "The file is larger than 1 MiB; filter files are far smaller."},
        {"", "The file holds no filter lines."},
        {"Hello\nPreamp: -3 dB\nFilter Settings file\n", "The file holds no filter lines."},
        // Nothing the bands can take: the channel is not flattened.
        {std::string(200, ' ') +
             [] {
                 // 200 ON shelf lines behind leading blanks give many filter lines but no peaking
                 // filter, and that is still refused.
                 std::string lines;
                 for (int i = 0; i < 200; ++i)
                     lines += "Filter: ON LS Fc 80 Hz Gain 3 dB\n";
                 return lines;
             }(),
         "The file holds no active peaking filter, the only kind the amplifier's bands take; "
         "nothing was changed."},
        {"Filter 1: OFF PK Fc 100 Hz Gain -3 dB Q 1\nFilter 2: ON HS Fc 8000 Hz Gain -2 dB\n",
         "The file holds no active peaking filter, the only kind the amplifier's bands take; "
         "nothing was changed."},
        {PeakingFilters(12),
         "The file holds 12 active peaking filters; the amplifier has 11 bands per channel. "
         "Turn off 1 of them and import again."},
        {PeakingFilters(30),
         "The file holds 30 active peaking filters; the amplifier has 11 bands per channel. "
         "Turn off 19 of them and import again."},
        {good + "\n" + "Filter: ON PK Fc 1,5 kHz Gain -3 dB Q 1.41",
         "Line 3: \"1,5\" is not a number."},
        {"Filter: ON PK Fc 100 Hz Gain -3 dB Q 1.4.1", "Line 1: \"1.4.1\" is not a number."},
        {"Filter: ON PK Fc 100 Hz Gain -3 dB Q 0x10", "Line 1: \"0x10\" is not a number."},
        {"Filter: ON PK Fc 100 Hz Gain --3 dB Q 1", "Line 1: \"--3\" is not a number."},
        {"Filter: ON PK Fc 100 Hz Gain 1e999 dB Q 1", "Line 1: \"1e999\" is not a number."},
        {"Filter: ON PK Fc 100 Hz Gain nan dB Q 1", "Line 1: \"nan\" is not a finite number."},
        {"Filter: ON PK Fc inf Hz Gain 1 dB Q 1", "Line 1: \"inf\" is not a finite number."},
        {"Filter: ON PK Fc 100 Hz Gain 1 dB Q -INFINITY",
         "Line 1: \"-INFINITY\" is not a finite number."},
        {"Filter: ON PK Fc 0.99 Hz Gain 1 dB Q 1", "Line 1: Fc must lie between 1 Hz and 100 kHz."},
        {"Filter: ON PK Fc 100.001 kHz Gain 1 dB Q 1",
         "Line 1: Fc must lie between 1 Hz and 100 kHz."},
        {"Filter: ON PK Fc -50 Hz Gain 1 dB Q 1", "Line 1: Fc must lie between 1 Hz and 100 kHz."},
        {"Filter: ON PK Fc 50 Hz Gain 100.5 dB Q 1",
         "Line 1: Gain must lie between -100 dB and +100 dB."},
        {"Filter: ON PK Fc 50 Hz Gain 1 dB Q 0", "Line 1: Q must be above 0."},
        {"Filter: ON PK Fc 50 Hz Gain 1 dB BW Oct -1", "Line 1: BW must be above 0."},
        {"Filter: ON PK Fc 50 Hz Gain 1 dB BW Oct 5000",
         "Line 1: the bandwidth gives no usable Q."},
        {"Filter: ON PK Gain 1 dB Q 1", "Line 1: the peaking filter has no Fc."},
        {"Filter: ON PK Fc 50 Hz Q 1", "Line 1: the peaking filter has no Gain."},
        {"Filter: ON PK Fc 50 Hz Gain 1 dB", "Line 1: the peaking filter has neither Q nor BW."},
        {"Filter: ON PK Fc 50 Hz Gain 1 dB Q", "Line 1: Q has no value."},
        {"Filter: ON PK Fc 50 Hz Gain 1 dB Q 1 Slope 3",
         "Line 1: \"Slope\" is not understood in a peaking filter."},
        {"Filter: PK Fc 50 Hz Gain 1 dB Q 1", "Line 1: a filter must be ON or OFF."},
        {"Filter 4:", "Line 1: a filter must be ON or OFF."},
        {"Filter 4: ON", "Line 1: the filter has no type."},
        {good + "Preamp: loud", "Line 2: \"loud\" is not a number."},
        {good + "Preamp: -3 dB now", "Line 2: \"now\" is not understood after the preamp."},
    };
    for (const auto& c : cases) {
        // Only the first 80 characters, since the long cases would flood the trace.
        SCOPED_TRACE(c.text.substr(0, 80));
        const FilterTextResult result = ReadFilterText(c.text);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error, c.message);
        // A refused read hands back no filters at all, including those read before the bad line.
        EXPECT_TRUE(result.filters.peaking.empty());
        EXPECT_TRUE(result.filters.notTaken.empty());
    }
}

TEST(FilterText, LinesMayEndInACarriageReturnAlone)
{
    const FilterTextResult result = ReadFilterText(
        "Filter Settings file\rFilter 1: ON PK Fc 100 Hz Gain -3 dB Q 1\r\r"
        "Filter 2: ON PK Fc 200 Hz Gain 2 dB Q 2\rFilter 3: ON LS Fc 50 Hz Gain 1 dB\r");
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.filters.peaking.size(), 2u);
    EXPECT_EQ(result.filters.peaking[1].line, 4);
    EXPECT_EQ(result.filters.peaking[1].frequencyHz, 200);
    ASSERT_EQ(result.filters.notTaken.size(), 1u);
    EXPECT_EQ(result.filters.notTaken[0].line, 5);
}

// Only active peaking filters count toward the eleven bands. 20 OFF peaking and 20 shelf lines
// beside 11 peaking lines are all read, the 20 shelves are listed as not taken, and 11 + 20 + 20 =
// 51 filter lines are counted.
TEST(FilterText, ElevenPeakingFiltersAndAnyNumberOfOthersAreRead)
{
    std::string text = PeakingFilters(11);
    for (int i = 0; i < 20; ++i)
        text += "Filter: OFF PK Fc 100 Hz Gain -1 dB Q 1\nFilter: ON HS Fc 100 Hz Gain 1 dB\n";
    const FilterTextResult result = ReadFilterText(text);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.filters.peaking.size(), 11u);
    EXPECT_EQ(result.filters.notTaken.size(), 20u);
    EXPECT_EQ(result.filters.filterLines, 51);
}

} // namespace
} // namespace veltra::filters
