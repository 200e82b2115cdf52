// Section design, evaluation, the 300-point sum, its y mapping and colours.
#include "scales/ResponseCurve.h"
#include "scales/CurveColour.h"
#include "scales/GraphLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace veltra {
namespace {

void ExpectSlotNear(const ResponseSlot& actual, const ResponseSlot& expected)
{
    EXPECT_NEAR(actual.b0, expected.b0, 1e-12);
    EXPECT_NEAR(actual.a1, expected.a1, 1e-12);
    EXPECT_NEAR(actual.b1, expected.b1, 1e-12);
    EXPECT_NEAR(actual.a2, expected.a2, 1e-12);
    EXPECT_NEAR(actual.b2, expected.b2, 1e-12);
}

TEST(ResponseSection, PassSectionCoefficients)
{
    // Worked out by hand from the drawing rule: 48000 Hz design, 2.7 as the first-order base,
    // damping 0.707; orders 2 and 4 are the same section.
    const double p = 0.87808107149750436;
    ExpectSlotNear(DesignPassSection(PassKind::HighPass, 1000, 1), {-p, -p, p, 0, 0});
    ExpectSlotNear(DesignPassSection(PassKind::LowPass, 1000, 1),
                   {0.12191892850249564, -p, 0, 0, 0});
    ExpectSlotNear(DesignPassSection(PassKind::HighPass, 1000, 2),
                   {0.91157503452080701, -1.815317915674215, -1.823150069041614,
                    0.83098222240901298, 0.91157503452080701});
    const ResponseSlot lowFourth = DesignPassSection(PassKind::LowPass, 1000, 4);
    ExpectSlotNear(lowFourth, {0.0039160766836994643, -1.815317915674215, 0.0078321533673989287,
                               0.83098222240901298, 0.0039160766836994643});
    EXPECT_EQ(lowFourth, DesignPassSection(PassKind::LowPass, 1000, 2));
}

TEST(ResponseSection, EvaluatedMagnitudes)
{
    struct Case
    {
        ResponseSlot section;
        double frequency;
        double db;
    };
    const Case cases[] = {
        {DesignPassSection(PassKind::HighPass, 1000, 1), 100, -19.8277460279},
        {DesignPassSection(PassKind::HighPass, 1000, 1), 10000, -0.607461116904},
        {DesignPassSection(PassKind::LowPass, 1000, 1), 10000, -20.0840538453},
        {DesignPassSection(PassKind::HighPass, 1000, 2), 100, -38.553066668},
        {DesignPassSection(PassKind::LowPass, 1000, 4), 1000, -3.81240556206},
        {DesignPeakingSection(1000, 6, 1.0), 100, 0.128401769698},
        {DesignPeakingSection(1000, 6, 1.0), 10000, 0.0880832420153},
        {DesignPeakingSection(100, -10, 0.65), 1000, -0.833270913519},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(EvaluateSection(cases[i].section, cases[i].frequency), cases[i].db, 1e-8)
            << "case " << i;
}

TEST(ResponseSection, PeakingGainAtCentreIsTheBandGain)
{
    // The expanded |H|^2 cancels heavily for narrow bands near 0 Hz, so the lowest band is
    // only good to a thousandth of a dB there; that is a tenth of a twip on the graph.
    struct Case
    {
        double frequency;
        double tolerance;
    };
    const Case frequencies[] = {{31.5, 2e-3}, {1000, 1e-8}, {20000, 1e-8}};
    for (const Case& c : frequencies)
        for (double gain : {10.0, 6.0, 0.2, -0.2, -10.0})
            for (double q : {0.25, 0.65, 10.25})
                EXPECT_NEAR(
                    EvaluateSection(DesignPeakingSection(c.frequency, gain, q), c.frequency), gain,
                    c.tolerance)
                    << c.frequency << " Hz " << gain << " dB Q " << q;
}

TEST(ResponseSection, CutMirrorsBoostBecauseItsWidthUsesTheGain)
{
    // With A in the cut's bandwidth term the notch is the exact inverse of the peak.
    const ResponseSlot boost = DesignPeakingSection(500, 10, 1.25);
    const ResponseSlot cut = DesignPeakingSection(500, -10, 1.25);
    for (double f : {100.0, 300.0, 450.0, 700.0, 3000.0})
        EXPECT_NEAR(EvaluateSection(cut, f), -EvaluateSection(boost, f), 1e-9) << f;
}

TEST(ResponseSection, ZeroGainBandIsFlatAtEveryPoint)
{
    ResponseSlots slots{};
    slots[3] = EqBandSection(17, 0, 0);
    slots[4] = EqBandSection(145, 0, 4);
    slots[5] = EqBandSection(255, 0, 100);
    // Eleven narrow flat bands low down, where the evaluation is most sensitive.
    for (int band = 6; band < 11; ++band)
        slots[band] = EqBandSection(19, 0, 94);
    const auto sums = SumResponse(slots);
    for (float sum : sums)
        EXPECT_EQ(sum, 0.0f);
    for (const CurvePoint& point : ResponsePoints(sums))
        EXPECT_EQ(point.y, 2210.0);
    // Every frequency and Q the band editor can set.
    for (int f = 0; f < 256; ++f)
        for (int q = 0; q <= 100; ++q)
            for (double hz : {20.0, 31.5, 1000.0, 19000.0})
                ASSERT_EQ(EvaluateSection(EqBandSection(f, 0, q), hz), 0.0) << f << " " << q;
}

TEST(ResponseSection, ZeroAndDegenerateRatiosGiveZeroDb)
{
    EXPECT_EQ(EvaluateSection(ResponseSlot{}, 1000), 0.0);
    EXPECT_EQ(EvaluateSection(FlatSection(), 1000), 0.0);
    // Double zero on the unit circle: numerator is zero at 0 Hz.
    EXPECT_EQ(EvaluateSection({1, 0, -2, 0, 1}, 0), 0.0);
    // Poles on the unit circle at 0 Hz: denominator zero, nothing infinite reaches the sum.
    EXPECT_EQ(EvaluateSection({1, -2, 0, 1, 0}, 0), 0.0);
}

TEST(ResponseCurve, GridEnds)
{
    EXPECT_NEAR(GridFrequency(1), 20.46586, 1e-5);
    EXPECT_NEAR(GridFrequency(300), 20000, 1e-9);
    EXPECT_NEAR(GridFrequency(170), 1002.374, 1e-3);
    EXPECT_EQ(GridX(1), 490);
    EXPECT_EQ(GridX(300), 9460);
}

TEST(ResponseCurve, InitialSlotsDrawFlatLineAtZeroDb)
{
    const ResponseSlots slots{};
    const auto segments = ResponseSegments(slots);
    ASSERT_EQ(segments.size(), 299u);
    for (const CurveSegment& segment : segments) {
        EXPECT_EQ(segment.from.y, 2210.0);
        EXPECT_EQ(segment.to.y, 2210.0);
    }
    EXPECT_EQ(segments.front().from.x, 520); // point 2
    EXPECT_EQ(segments.front().to.x, 490);   // point 1
    EXPECT_EQ(segments.back().from.x, 9460);
}

TEST(ResponseCurve, PeakOffGridIsDrawnSlightlyLow)
{
    ResponseSlots slots{};
    slots[0] = EqBandSection(145, 50, 40); // 1000 Hz, +10 dB, Q 4.25
    const auto sums = SumResponse(slots);
    const float peak = *std::max_element(sums.begin(), sums.end());
    EXPECT_LT(peak, 10.0f);
    EXPECT_GT(peak, 9.5f);
    EXPECT_EQ(std::max_element(sums.begin(), sums.end()) - sums.begin(), 169); // k = 170
    EXPECT_FLOAT_EQ(ResponsePoints(sums)[169].y, 2210.0f - 100.0f * peak);
}

TEST(ResponseCurve, SumsAllNineteenSlotsInSinglePrecision)
{
    ResponseSlots slots{};
    for (int n = 0; n < 11; ++n)
        slots[n] = EqBandSection(30 + 20 * n, (n % 2) ? 20 : -15, 10 + 7 * n);
    slots[11] = DesignPassSection(PassKind::HighPass, 40, 2);
    slots[12] = DesignPassSection(PassKind::HighPass, 40, 2);
    slots[15] = DesignPassSection(PassKind::LowPass, 8000, 1);
    FlattenSlots(slots, 13, 14);
    FlattenSlots(slots, 16, 18);
    const auto sums = SumResponse(slots);
    for (int k : {1, 50, 150, 250, 300}) {
        float expected = 0;
        for (const ResponseSlot& slot : slots)
            expected = static_cast<float>(expected + EvaluateSection(slot, GridFrequency(k)));
        EXPECT_EQ(sums[k - 1], expected) << "point " << k;
    }
}

TEST(ResponseCurve, FlattenAndStoreStayInsideTheSlots)
{
    ResponseSlots slots{};
    FlattenSlots(slots, 16, 40);
    FlattenSlots(slots, -5, 0);
    StoreSection(slots, 19, FlatSection());
    StoreSection(slots, -1, FlatSection());
    for (int n = 0; n < ResponseSlotCount; ++n) {
        const bool flat = n == 0 || n >= 16;
        EXPECT_EQ(slots[n], flat ? FlatSection() : ResponseSlot{}) << "slot " << n;
    }
}

TEST(ResponseCurve, YMapping)
{
    EXPECT_EQ(CurveY(0), 2210.0f);
    EXPECT_EQ(CurveY(20), 210.0f);
    EXPECT_EQ(CurveY(-20), 4210.0f);
}

TEST(CurveColour, GradientOverHalfTheWidth)
{
    struct Case
    {
        double y;
        CurveColour colour;
    };
    const Case cases[] = {
        {0, {188, 34, 1}},       {2210, {106, 108, 1}}, // 0 dB: brown-green
        {4210, {31, 176, 0}},                           // -20 dB: green
        {2523.75, {94, 119, 0}},                        // blue exactly 0.5: ties to even
        {5047.5, {0, 204, 0}},                          // the middle colour
        {9000, {0, 204, 0}},                            // middle to bottom is one colour
        {-500, {207, 17, 1}},                           // above the top the line continues
        {-1100, {0, 0, 0}},                             // green below 0: black
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurveColourAt(c.y), c.colour) << c.y;
    EXPECT_EQ(CurveColourAt(-30000, 5047.5), CurveColour{});
}

TEST(CurveColour, SegmentTakesColourOfItsLaterPoint)
{
    ResponseSlots slots{};
    slots[0] = EqBandSection(145, 50, 40);
    const auto segments = ResponseSegments(slots);
    for (const CurveSegment& segment : segments)
        EXPECT_EQ(segment.colour, CurveColourAt(segment.from.y));
}

TEST(GraphLayout, AxisCaptions)
{
    EXPECT_STREQ(GraphAxisCaptions[4].text, "0");
    EXPECT_EQ(GraphAxisCaptions[4].left, 75);
    EXPECT_EQ(GraphAxisCaptions[4].top, 2040);
    EXPECT_STREQ(GraphAxisCaptions[14].text, "1K");
    EXPECT_EQ(GraphAxisCaptions[14].left, 5400);
    EXPECT_STREQ(GraphAxisCaptions.back().text, "Hz");
}

} // namespace
} // namespace veltra
