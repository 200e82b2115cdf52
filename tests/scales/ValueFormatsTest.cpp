// The texts every value is shown with.
#include "scales/ValueFormats.h"
#include "scales/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace veltra {
namespace {

TEST(NumberText, FormatFixedRoundsHalvesAwayFromZero)
{
    struct Case
    {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {12.5, 0, "13"},    {13.5, 0, "14"},
        {-12.5, 0, "-13"},  {12.49, 0, "12"},
        {0.5, 0, "1"},      {0.4, 0, "0"},
        {-0.4, 0, "0"},     {80, 0, "80"},
        {99.5, 0, "100"},   {0, 1, "0.0"},
        {-2.4, 1, "-2.4"},  {0.05, 1, "0.1"},
        {0.04, 1, "0.0"},   {0.6000000000000001, 1, "0.6"},
        {1.005, 2, "1.01"}, {2.675, 2, "2.68"},
        {0.65, 2, "0.65"},  {10.25, 2, "10.25"},
        {0.004, 1, "0.0"},  {1234567.5, 0, "1234568"},
        {9.96, 1, "10.0"},  {NAN, 0, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
}

// Whole values print with no decimal point, and fractions print without trailing zeros.
TEST(NumberText, PlainNumberTextDropsTrailingZeros)
{
    EXPECT_EQ(PlainNumberText(20.5), "20.5");
    EXPECT_EQ(PlainNumberText(1000), "1000");
    EXPECT_EQ(PlainNumberText(1.12), "1.12");
    EXPECT_EQ(PlainNumberText(0), "0");
    EXPECT_EQ(PlainNumberText(0.1), "0.1");
}

TEST(ValueFormats, EqualiserTexts)
{
    EXPECT_EQ(EqFrequencyText(145), "1000");
    EXPECT_EQ(EqFrequencyCaption(145), "1000(Hz)");
    EXPECT_EQ(EqFrequencyCaption(17), "31.5(Hz)");
    EXPECT_EQ(EqFrequencyText(254), "19460");
    EXPECT_EQ(EqGainText(-12), "-2.4");
    EXPECT_EQ(EqGainCaption(-12), "-2.4(dB)");
    EXPECT_EQ(EqGainText(-2), "-0.4");
    EXPECT_EQ(EqGainText(0), "0.0");
    EXPECT_EQ(EqGainText(3), "0.6");
    EXPECT_EQ(EqGainText(50), "10.0");
    EXPECT_EQ(EqGainText(-50), "-10.0");
    EXPECT_EQ(EqQText(0), "0.25");
    EXPECT_EQ(EqQText(4), "0.65");
    EXPECT_EQ(EqQText(100), "10.25");
    EXPECT_EQ(EqQCaption(4), "0.65(Q)");
    EXPECT_EQ(EqQDragText(4), "0.65(Oct)");
}

// The expected strings are built from integer tenths (2 × s) and hundredths (10q + 25), so they
// carry no floating error; for example, q 4 gives 65 hundredths, which is "0.65".
TEST(ValueFormats, EveryGainAndQStepShowsItsExactDecimal)
{
    // Binary noise of step x 0.2 or q / 10 + 0.25 must never reach the text.
    for (int s = -50; s <= 50; ++s) {
        const int tenths = 2 * s;
        std::string expected = (tenths < 0 ? "-" : "") + std::to_string(std::abs(tenths) / 10) +
                               "." + std::to_string(std::abs(tenths) % 10);
        EXPECT_EQ(EqGainText(s), expected);
    }
    for (int q = 0; q <= 100; ++q) {
        const int hundredths = q * 10 + 25;
        char expected[16];
        std::snprintf(expected, sizeof expected, "%d.%02d", hundredths / 100, hundredths % 100);
        EXPECT_EQ(EqQText(q), expected);
    }
}

// Corner 0 means 20 Hz for high-pass but 50 Hz for low-pass. The low-pass −18 text ends in a
// space, and a slope index of 4 gives empty text; both are pinned down exactly.
TEST(ValueFormats, CrossoverTexts)
{
    EXPECT_EQ(HighPassCaption(19), "1025(Hz)");
    EXPECT_EQ(HighPassCaption(0), "20(Hz)");
    EXPECT_EQ(LowPassCaption(0), "50(Hz)");
    EXPECT_EQ(LowPassCaption(29), "6000(Hz)");
    EXPECT_EQ(HighPassSlopeText(0), "-6dB/Oct");
    EXPECT_EQ(HighPassSlopeText(2), "-18dB/Oct");
    EXPECT_EQ(LowPassSlopeText(2), "-18dB/Oct ");
    EXPECT_EQ(LowPassSlopeText(3), "-24dB/Oct");
    EXPECT_EQ(LowPassSlopeText(4), "");
}

// The threshold is position − 75 dB (0 gives −75, 45 gives −30, 80 gives 5), and the knee is
// position / 10 with one decimal.
TEST(ValueFormats, LimiterTextsAtLowestPositionsAndBeyond)
{
    EXPECT_EQ(AttackCaption(5), "1(ms)");
    EXPECT_EQ(AttackCaption(1), "0.1(ms)");
    EXPECT_EQ(ReleaseCaption(0), "10(ms)");
    EXPECT_EQ(RatioCaption(0), "1(:1)");
    EXPECT_EQ(RatioCaption(3), "1.41(:1)");
    EXPECT_EQ(ThresholdCaption(0), "-75(dB)");
    EXPECT_EQ(ThresholdCaption(45), "-30(dB)");
    EXPECT_EQ(ThresholdCaption(80), "5(dB)"); // passes the recall limit of 83
    EXPECT_EQ(KneeCaption(0), "0.0(dB)");
    EXPECT_EQ(KneeCaption(37), "3.7(dB)");
    EXPECT_EQ(KneeCaption(100), "10.0(dB)");
}

// Whole-number text rounds halves up (12.5 gives 13) and accepts float input; the pink noise level
// is position − 60.
TEST(ValueFormats, WholeNumbers)
{
    EXPECT_EQ(WholeNumberText(12.5), "13");
    EXPECT_EQ(WholeNumberText(80), "80");
    EXPECT_EQ(WholeNumberText(0.49f), "0");
    EXPECT_EQ(WholeNumberText(100), "100");
    EXPECT_EQ(PinkNoiseLevelText(0), "-60");
    EXPECT_EQ(PinkNoiseLevelText(60), "0");
    EXPECT_EQ(PinkNoiseLevelText(45), "-15");
}

} // namespace
} // namespace veltra
