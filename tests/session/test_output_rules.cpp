// The output row's rules on their own: what each box and arrow edits, typed
// numbers and arrow steps.
#include "session/OutputRules.h"

#include <gtest/gtest.h>
#include <limits>

namespace veltra::output {
namespace {

// Indices -1 and 10 have neither a box nor an arrow. Boxes cover 0..6. Arrows 3..8 edit the value
// of box i-2 (arrow 5 edits Delay 0, box 3), and arrow 9 edits the master volume of box 0.
TEST(OutputRules, EachBoxAndArrowPairNamesItsValueAndChannel)
{
    using Q = Quantity;
    struct Case
    {
        int index;
        std::optional<Target> box;
        std::optional<Target> arrow;
    };
    const Case cases[] = {
        {-1, std::nullopt, std::nullopt},
        {0, Target{Q::MasterVolume, 0}, std::nullopt},
        {1, Target{Q::Volume, 0}, std::nullopt},
        {2, Target{Q::Volume, 1}, std::nullopt},
        {3, Target{Q::Delay, 0}, Target{Q::Volume, 0}},
        {4, Target{Q::Delay, 1}, Target{Q::Volume, 1}},
        {5, Target{Q::Phase, 0}, Target{Q::Delay, 0}},
        {6, Target{Q::Phase, 1}, Target{Q::Delay, 1}},
        {7, std::nullopt, Target{Q::Phase, 0}},
        {8, std::nullopt, Target{Q::Phase, 1}},
        {9, std::nullopt, Target{Q::MasterVolume, 0}},
        {10, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(BoxTarget(c.index), c.box);
        EXPECT_EQ(ArrowTarget(c.index), c.arrow);
    }
}

// Volume steps go to whole numbers within 0..80: 12.4 right gives 13, and 79.6 right gives 80.
// Delay steps keep the fraction within 0..100: 12.4 right gives 13.4, and 79.6 right gives 80.6.
// So 250 left gives 79 and 99, and NaN right gives 1.
TEST(OutputRules, ArrowStepsStartFromTheValueInItsRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float value;
        bool right;
        float volume; // VolumeArrowStep
        float delay;  // DelayArrowStep
    };
    const Case cases[] = {
        {0.4f, false, 0.0f, 0.0f},
        {79.6f, true, 80.0f, 80.6f},
        {99.5f, true, 80.0f, 100.0f},
        {12.4f, true, 13.0f, 13.4f},
        {12.5f, false, 12.0f, 11.5f},
        {0.0f, false, 0.0f, 0.0f},
        {80.0f, true, 80.0f, 81.0f},
        {100.0f, true, 80.0f, 100.0f},
        // Stored values beyond the range or no number: the step starts from
        // the nearest end, no number counting as 0.
        {250.0f, false, 79.0f, 99.0f},
        {1e30f, true, 80.0f, 100.0f},
        {inf, false, 79.0f, 99.0f},
        {-inf, true, 1.0f, 1.0f},
        {-5.0f, false, 0.0f, 0.0f},
        {nan, false, 0.0f, 0.0f},
        {nan, true, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << (c.right ? " right" : " left"));
        EXPECT_FLOAT_EQ(VolumeArrowStep(c.value, c.right), c.volume);
        EXPECT_FLOAT_EQ(DelayArrowStep(c.value, c.right), c.delay);
    }
    // The master step stays within 0..80. From 90, a left step gives 80, where VolumeArrowStep
    // from 250 gives 79.
    EXPECT_EQ(MasterArrowStep(79, true), 80);
    EXPECT_EQ(MasterArrowStep(80, true), 80);
    EXPECT_EQ(MasterArrowStep(0, false), 0);
    EXPECT_EQ(MasterArrowStep(90, false), 80);
}

// Accepted text is digits with at most one dot, which may lead or trail, and leading zeros count.
// Signs, exponents, spaces and a lone dot are rejected.
TEST(OutputRules, TypedNumbers)
{
    EXPECT_EQ(ParseTypedNumber("12.5"), 12.5);
    EXPECT_EQ(ParseTypedNumber("0"), 0.0);
    EXPECT_EQ(ParseTypedNumber(".5"), 0.5);
    EXPECT_EQ(ParseTypedNumber("7."), 7.0);
    EXPECT_EQ(ParseTypedNumber("080"), 80.0);
    for (const char* bad : {"", ".", "-", "+", "1.2.3", "-5", "1e2", " 5", "abc", "..1"})
        EXPECT_FALSE(ParseTypedNumber(bad).has_value()) << '"' << bad << '"';
}

} // namespace
} // namespace veltra::output
