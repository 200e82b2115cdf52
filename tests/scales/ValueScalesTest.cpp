// Tables, typed-value conversions and corner bytes.
#include "scales/Rounding.h"
#include "scales/ValueConversions.h"
#include "scales/ValueTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace veltra {
namespace {

// Only halves differ between the two rules: 2.5 gives 2 by even and 3 away from zero, -0.5 gives 0
// and -1, and 2.4999 is no tie, so both give 2.
TEST(Rounding, TiesGoEvenOrAwayAsNamed)
{
    struct Case
    {
        double value;
        double even;
        double away;
    };
    const Case cases[] = {
        {2.5, 2, 3},    {3.5, 4, 4}, {-1.5, -2, -2}, {-2.5, -2, -3},
        {12.5, 12, 13}, {0.5, 0, 1}, {-0.5, 0, -1},  {2.4999, 2, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.value), c.even) << c.value;
        EXPECT_EQ(RoundHalfAway(c.value), c.away) << c.value;
    }
}

// NaN lands on the low bound, and values past either bound, infinite ones included, land on that
// bound, so any double can be passed without a range check first.
TEST(Rounding, ClampToIntIsDefinedForAnyInput)
{
    EXPECT_EQ(ClampToInt(std::numeric_limits<double>::quiet_NaN(), 0, 255), 0);
    EXPECT_EQ(ClampToInt(1e300, 0, 255), 255);
    EXPECT_EQ(ClampToInt(-HUGE_VAL, 0, 255), 0);
    EXPECT_EQ(ClampToInt(17, 0, 255), 17);
}

TEST(ValueTables, EntriesAtTheirIndices)
{
    struct Case
    {
        double actual;
        double expected;
    };
    const Case cases[] = {
        {FrequencyTable[0], 20},      {FrequencyTable[1], 20.5},    {FrequencyTable[15], 29.9},
        {FrequencyTable[17], 31.5},   {FrequencyTable[37], 54.3},   {FrequencyTable[68], 125},
        {FrequencyTable[145], 1000},  {FrequencyTable[253], 18440}, {FrequencyTable[254], 19460},
        {FrequencyTable[255], 20000}, {RatioTable[0], 1},           {RatioTable[3], 1.41},
        {RatioTable[20], 10},         {AttackTable[5], 1},          {AttackTable[29], 220},
        {ReleaseTable[0], 10},        {ReleaseTable[29], 2000},     {HighPassTable[0], 20},
        {HighPassTable[5], 55},       {HighPassTable[19], 1025},    {HighPassTable[29], 6000},
        {LowPassTable[0], 50},        {LowPassTable[19], 1068},     {LowPassTable[29], 6000},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
}

TEST(ValueTables, FrequencyTableRisesFrom20To20000)
{
    for (std::size_t i = 1; i < FrequencyTable.size(); ++i)
        EXPECT_LT(FrequencyTable[i - 1], FrequencyTable[i]) << "index " << i;
}

// Every text must parse back to exactly its table double, so the shown text and the stored number
// cannot disagree at any index.
TEST(ValueTables, TextTableMatchesEntries)
{
    const auto& texts = FrequencyTextTable();
    EXPECT_EQ(texts[0], "20");
    EXPECT_EQ(texts[1], "20.5");
    EXPECT_EQ(texts[17], "31.5");
    EXPECT_EQ(texts[145], "1000");
    EXPECT_EQ(texts[255], "20000");
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(std::stod(texts[i]), FrequencyTable[i]) << "index " << i;
}

// Indices below a table read its first entry and those past it read its last: -3 reads 20 Hz, 300
// reads 20000 Hz, and 21 reads 10, the ratio table's last entry.
TEST(ValueTables, LookupOutsideTableReadsNearestEntry)
{
    EXPECT_EQ(EqFrequency(-3), 20);
    EXPECT_EQ(EqFrequency(300), 20000);
    EXPECT_EQ(HighPassFrequency(255), 6000);
    EXPECT_EQ(Ratio(21), 10);
    EXPECT_EQ(AttackMs(-1), 0);
}

// Indices below 4 or above 100 become 4, while 4 and 100 are kept; index 4 is Q 0.65.
TEST(ValueTables, EditorQIndexReplacesOutOfRange)
{
    EXPECT_EQ(EditorQIndex(2), 4);
    EXPECT_EQ(EditorQIndex(0), 4);
    EXPECT_EQ(EditorQIndex(101), 4);
    EXPECT_EQ(EditorQIndex(4), 4);
    EXPECT_EQ(EditorQIndex(100), 100);
    EXPECT_DOUBLE_EQ(EqQValue(EditorQIndex(2)), 0.65);
}

TEST(ValueConversions, LogFrequencyIndex)
{
    struct Case
    {
        double frequency;
        int index;
    };
    // The expected index counts steps of 3/256 decade above 20 Hz, rounded and held to 0..255.
    // 1000 Hz is log10(50)×256/3 ≈ 144.98, giving 145, and 19000 Hz ≈ 254.10 gives 254. 20000 Hz
    // is exactly 256 and is held at 255.
    const Case cases[] = {
        {20000, 255}, // the rule gives 256
        {19460, 255}, {19000, 254}, {31.5, 17}, {1000, 145}, {20, 0},
        {1e9, 255},   {0, 0},       {-5, 0},    {10, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogFrequencyIndex(c.frequency), c.index) << c.frequency;
    EXPECT_EQ(LogFrequencyIndex(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(ValueConversions, LogFrequencyIndexTiesToEven)
{
    // Frequencies exactly halfway between two indices.
    const double half = 20 * std::pow(10.0, 3.0 * 144.5 / 256.0);
    const double justAbove = 20 * std::pow(10.0, 3.0 * 144.5001 / 256.0);
    // Exactly 144.5 steps rounds down to the even 144, while a ten-thousandth of a step more
    // already gives 145.
    EXPECT_EQ(LogFrequencyIndex(half), 144);
    EXPECT_EQ(LogFrequencyIndex(justAbove), 145);
}

TEST(ValueConversions, CornerBytesOfTables)
{
    // Corner bytes count the same steps from 1.301. 1025 Hz is (3.0107 − 1.301)×256/3 ≈ 145.9,
    // giving 146; 6000 Hz ≈ 211.4 gives 211; 50 Hz ≈ 33.96 gives 34.
    EXPECT_EQ(HighPassCornerByte(0), 0);    // 20 Hz
    EXPECT_EQ(HighPassCornerByte(19), 146); // 1025 Hz
    EXPECT_EQ(HighPassCornerByte(29), 211); // 6000 Hz
    EXPECT_EQ(HighPassCornerByte(10), 76);  // 155 Hz
    EXPECT_EQ(LowPassCornerByte(0), 34);    // 50 Hz
    EXPECT_EQ(LowPassCornerByte(29), 211);
    for (int i = 0; i <= CornerIndexMax; ++i) {
        EXPECT_GE(HighPassCornerByte(i), 0);
        EXPECT_LE(HighPassCornerByte(i), 211);
        EXPECT_GE(LowPassCornerByte(i), 34);
        EXPECT_LE(LowPassCornerByte(i), 211);
    }
}

TEST(ValueConversions, CornerByteUsesItsOwnOriginNotLog20)
{
    // 26.5495 Hz lies 10.5009 steps above 1.301 but only 10.4983 above log10 20.
    EXPECT_EQ(CornerByte(26.5495), 11);
    EXPECT_EQ(CornerByte(19.99), 0);
    EXPECT_EQ(CornerByte(0), 0);
    EXPECT_EQ(CornerByte(1e9), 255);
}

TEST(ValueConversions, TypedGainAndQToSteps)
{
    struct Case
    {
        double typed;
        int step;
    };
    // The expected steps are 0.2 dB each, with halves going to the even step and results held at
    // ±50. 0.3 dB is 1.5 steps and gives 2, 0.5 dB is 2.5 and gives 2, and 0.7 dB is 3.5 and gives
    // 4.
    const Case gains[] = {{-0.3, -2}, {0.3, 2},    {0.1, 0}, {-10, -50}, {10, 50},
                          {2.4, 12},  {-2.4, -12}, {0.5, 2}, {0.7, 4},   {99, 50}};
    for (const Case& c : gains)
        EXPECT_EQ(GainStepFromDb(c.typed), c.step) << c.typed;

    // Q counts 0.1 steps above 0.25, with halves going to even and results held to 0..100. 1.0 is
    // 7.5 steps and gives 8, 0.3 is 0.5 and gives 0, and 5.3 is 50.5 and gives 50.
    const Case qs[] = {{10.25, 100}, {0.25, 0}, {0.65, 4}, {1.0, 8}, {0.3, 0},
                       {0.4, 2},     {5.3, 50}, {0, 0},    {20, 100}};
    for (const Case& c : qs)
        EXPECT_EQ(QIndexFromQ(c.typed), c.step) << c.typed;
}

} // namespace
} // namespace veltra
