#include "app/widgets/Zoom.h"

#include <gtest/gtest.h>

namespace veltra {
namespace {

TEST(Zoom, StepsGoToTheNextSetSizeAndStopAtTheEnds)
{
    struct Case
    {
        double from;
        Zoom in;
        Zoom out;
    };
    const Case cases[] = {
        {1.0, Zoom::Percent125, Zoom::Percent100},
        {1.25, Zoom::Percent150, Zoom::Percent100},
        {1.5, Zoom::Percent200, Zoom::Percent125},
        {2.0, Zoom::Percent200, Zoom::Percent150},
        // Fitted in between two set sizes: the neighbours of where it stands.
        {1.37, Zoom::Percent150, Zoom::Percent125},
        {2.6, Zoom::Percent200, Zoom::Percent200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoomIn(c.from), c.in) << c.from;
        EXPECT_EQ(ZoomOut(c.from), c.out) << c.from;
    }
}

TEST(Zoom, FitKeepsTheAspectAndGoesBelowTheLayoutDownToAHalf)
{
    const QSize base(1052, 695);
    EXPECT_DOUBLE_EQ(FitFactor({2104, 2000}, base), 2.0);          // the width decides
    EXPECT_DOUBLE_EQ(FitFactor({1600, 1000}, base), 1000.0 / 695); // the height decides
    // Smaller than the layout (a 1024 x 768 screen): smaller than 100 %, down to a half.
    EXPECT_DOUBLE_EQ(FitFactor({1024, 740}, base), 1024.0 / 1052);
    EXPECT_DOUBLE_EQ(FitFactor({900, 600}, base), 900.0 / 1052);
    EXPECT_DOUBLE_EQ(FitFactor({300, 200}, base), kSmallestFit);
    EXPECT_DOUBLE_EQ(FitFactor({900, 600}, {0, 0}), 1.0);
}

TEST(Zoom, SettingsKeyRoundTripsAndUnknownIsFullSize)
{
    for (Zoom z : {Zoom::Percent100, Zoom::Percent125, Zoom::Percent150, Zoom::Percent200,
                   Zoom::FitToWindow})
        EXPECT_EQ(ZoomFromKey(ZoomKey(z)), z);
    EXPECT_EQ(ZoomFromKey("175"), Zoom::Percent100);
    EXPECT_EQ(ZoomFromKey(""), Zoom::Percent100);
    EXPECT_EQ(ZoomText(Zoom::Percent150), "150 %");
    EXPECT_EQ(ZoomText(Zoom::FitToWindow), "Fit to window");
}

} // namespace
} // namespace veltra
