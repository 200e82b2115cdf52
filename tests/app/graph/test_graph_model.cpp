// What the response graph draws and where its handles sit, computed from a channel's values
// without looking at pixels.
#include "app/graph/GraphModel.h"
#include "scales/ValueConversions.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace veltra::test {
namespace {

GroupParameters FlatGroup()
{
    GroupParameters g;
    for (auto& band : g.bands)
        band = {50, 145, 40}; // 0 dB at 1000 Hz
    g.highPass = {0, 0, 1, 0};
    g.lowPass = {29, 0, 1, 0};
    return g;
}

double Highest(const GraphModel& model)
{
    double top = 1e9;
    for (const CurveSegment& s : model.segments())
        top = std::min({top, s.from.y, s.to.y});
    return top;
}

TEST(GraphModel, StartsFlatAtZeroDbWithTheGradientColour)
{
    GraphModel model;
    for (const CurveSegment& s : model.segments()) {
        EXPECT_EQ(s.from.y, 2210);
        EXPECT_EQ(s.to.y, 2210);
        EXPECT_EQ(s.colour, CurveColourAt(2210));
    }
    EXPECT_EQ(model.segments().front().to.x, 490);
    EXPECT_EQ(model.segments().back().from.x, 9460);
}

TEST(GraphModel, DrawsTheSumOfTheSectionsItIsGiven)
{
    GraphModel model;
    int redraws = 0;
    QObject::connect(&model, &GraphModel::curveChanged, [&] { ++redraws; });
    ResponseSlots sections{};
    StoreSection(sections, 3, EqBandSection(145, 50, 40)); // +10 dB at 1000 Hz
    model.SetSections(sections);
    EXPECT_EQ(redraws, 1);
    // The peak is +10 dB at 1000 Hz, which is not a grid point: drawn a little lower.
    EXPECT_GT(Highest(model), 2210 - 1000);
    EXPECT_LT(Highest(model), 2210 - 950);

    // A 6 dB/Oct low-pass at 1 kHz: far above it the curve has left the bottom of the graph.
    StoreSection(sections, LowPassSlotFirst, DesignPassSection(PassKind::LowPass, 1000, 1));
    model.SetSections(sections);
    EXPECT_GT(model.segments().back().from.y, 4215);
}

TEST(GraphModel, BypassedEqualiserHidesBandHandlesButNotTheFilters)
{
    GraphModel model;
    GroupParameters g = FlatGroup();
    g.eqBypass = 1;
    model.ShowGroup(g);
    for (int band = 0; band < kBandHandleCount; ++band) {
        EXPECT_FALSE(model.mid(band).visible);
        EXPECT_FALSE(model.left(band).visible);
    }
    EXPECT_TRUE(model.mid(11).visible);
    EXPECT_TRUE(model.mid(12).visible);
    model.SetEqBypassed(false);
    model.ShowAllSides();
    EXPECT_TRUE(model.mid(4).visible);
    EXPECT_TRUE(model.right(4).visible);
}

TEST(GraphModel, HandlesSitOnTheirGridPlaces)
{
    GraphModel model;
    GroupParameters g = FlatGroup();
    g.bands[0] = {100, 17, 2}; // q below 4 is placed as 4
    g.lowPass.corner = 40;     // outside the table: shown as 0
    g.bands[1] = {0, 255, 50};
    g.highPass.corner = 29;
    model.ShowGroup(g);

    const HandlePosition mid0 = model.mid(0).position;
    EXPECT_DOUBLE_EQ(mid0.left, 17 * 35.294 + 440);
    EXPECT_DOUBLE_EQ(mid0.top, 1460);
    EXPECT_DOUBLE_EQ(model.mid(1).position.top, 2920);
    EXPECT_DOUBLE_EQ(model.mid(11).position.left, HighPassCornerByte(29) * 35.294 + 440);
    EXPECT_DOUBLE_EQ(model.mid(12).position.left, LowPassCornerByte(0) * 35.294 + 440);
    EXPECT_DOUBLE_EQ(model.mid(12).position.top, 2400);
    // Only band 1 (index 0) shows its side handles after a refresh.
    EXPECT_TRUE(model.left(0).visible);
    EXPECT_FALSE(model.right(1).visible);
    EXPECT_EQ(model.currentBand(), 0);

    // q = 4: the left handle 1100 and the right 1060 twips out; after the next frequency
    // change they swap those distances.
    EXPECT_NEAR(mid0.left - model.left(0).position.left, 1100, 0.5);
    EXPECT_NEAR(model.right(0).position.left - mid0.left, 1060, 0.5);
    model.BandChanged(0, {100, 18, 4});
    const HandlePosition moved = model.mid(0).position;
    EXPECT_NEAR(moved.left - model.left(0).position.left, 1060, 0.5);
    EXPECT_NEAR(model.right(0).position.left - moved.left, 1100, 0.5);
    // A new Q places them by its own rule again.
    model.BandChanged(0, {100, 18, 100});
    EXPECT_NEAR(moved.left - model.left(0).position.left, 100, 0.5);
    EXPECT_NEAR(model.right(0).position.left - moved.left, 100, 0.5);
}

} // namespace
} // namespace veltra::test
