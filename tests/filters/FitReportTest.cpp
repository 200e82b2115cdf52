// The sentences an import is shown with, for the preview window and the command line.
#include "filters/FitReport.h"

#include <gtest/gtest.h>

namespace veltra::filters {
namespace {

// Checks the text helpers that describe an import: what each band asked for and took, marks for
// clamped values, filters not taken, preamps not applied, and the largest difference between the
// curves. Empty input gives empty text.
TEST(FitReport, DescribesAnImportInPlainSentences)
{
    EqBands current{};
    current.fill({50, 145, 14});
    const FilterImportResult result =
        ImportFilterText("Preamp: -6.5 dB\n"
                         "Filter  1: ON  PK  Fc 147.5 Hz  Gain -12.6 dB  Q 0.5\n"
                         "Filter  2: ON  LS 12dB  Fc 80 Hz  Gain 3 dB\n"
                         "Filter  3: ON  PK  Fc 63 Hz  Gain -3 dB  Q 4.33\n"
                         "Filter  4: ON  HS  Fc 8000 Hz  Gain -2 dB\n",
                         {current, current});
    ASSERT_TRUE(result.ok()) << result.error;
    const FilterImport& import = result.imports[0];
    const auto& bands = import.fit.bands;

    // Q 4.33 is taken as the grid value 4.35. -12.6 dB and Q 0.5 lie outside the range, are held
    // at -10.0 dB and Q 0.65, and MarksText names both.
    const struct
    {
        std::string actual, expected;
    } cases[] = {
        {AskedText(bands[0]), "63 Hz  -3 dB  Q 4.33"},
        {TakenText(bands[0]), "63 Hz  -3.0 dB  Q 4.35"},
        {MarksText(bands[0]), ""},
        {AskedText(bands[1]), "147.5 Hz  -12.6 dB  Q 0.5"},
        {TakenText(bands[1]), "147 Hz  -10.0 dB  Q 0.65"},
        {MarksText(bands[1]), "gain out of range, Q out of range"},
        {AskedText(bands[2]), "not in the file"},
        {TakenText(bands[2]), "1000 Hz  0.0 dB  Q 1.65"},
        {NotTakenText(import.text), "Not taken: line 3 (LS 12dB), line 5 (HS)."},
        {PreampText(import.text),
         "Preamp -6.5 dB (line 1) is not applied: the bands have no overall gain."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);

    const std::string difference = DifferenceText(import.response);
    // rfind from position 0 acts as a starts-with check. The figures themselves are checked in the
    // next test.
    EXPECT_EQ(difference.rfind("Largest difference from the file: ", 0), 0u) << difference;
    EXPECT_NE(difference.find(" dB at "), std::string::npos) << difference;
}

TEST(FitReport, SaysNothingWhereThereIsNothingToSay)
{
    FilterText text;
    EXPECT_EQ(NotTakenText(text), "");
    EXPECT_EQ(PreampText(text), "");
    // Several preamps are joined in one sentence, each with its line, and the verb becomes plural.
    text.preamps = {{2, -3}, {9, 1.5}};
    EXPECT_EQ(PreampText(text), "Preamp -3 dB (line 2), preamp 1.5 dB (line 9) are not applied: "
                                "the bands have no overall gain.");
    FitResponse response;
    response.largestDifferenceDb = 0.125;
    // Point k lies at 20 * 10^(k/100) Hz, so point 100 is 200 Hz. 0.125 dB is shown to two places
    // as 0.13.
    response.largestAtPoint = 100; // 200 Hz
    EXPECT_EQ(DifferenceText(response),
              "Largest difference from the file: 0.13 dB at 200 Hz (20 Hz to 20 kHz).");
}

} // namespace
} // namespace veltra::filters
