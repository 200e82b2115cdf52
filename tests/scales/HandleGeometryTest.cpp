// Handle placement on the graph and the values a drag sets.
#include "scales/HandleGeometry.h"
#include "scales/HandleDrag.h"
#include "scales/ValueConversions.h"

#include <gtest/gtest.h>

namespace veltra {
namespace {

// The band mid handle's left is index × 35.294 + 440, also for a fractional index such as 17.4.
// Its top is 2190 at gain step 0 and moves 14.6 per step, so +50 gives 2190 − 730 = 1460 and −50
// gives 2920. The caption keeps the left and sits 240 above the handle.
TEST(HandleGeometry, MidHandlesAndCaptions)
{
    const HandlePosition band = BandMidHandle(145, 0);
    EXPECT_DOUBLE_EQ(band.left, 145 * 35.294 + 440);
    EXPECT_DOUBLE_EQ(band.top, 2190);
    EXPECT_DOUBLE_EQ(BandMidTop(50), 1460);
    EXPECT_DOUBLE_EQ(BandMidTop(-50), 2920);
    EXPECT_DOUBLE_EQ(BandMidHandle(17.4, 0).left, 17.4 * 35.294 + 440);
    EXPECT_EQ(HandleCaption(band), (HandlePosition{band.left, 1950}));

    // High-pass at 1025 Hz: corner byte 146.
    const HandlePosition filter = FilterMidHandle(HighPassCornerByte(19));
    // The filter handle uses the same left mapping on corner byte 146, sits at a fixed top of 2400
    // with its caption at 2160, and HandleIndexForLeft maps that left back to 146.
    EXPECT_DOUBLE_EQ(filter.left, 146 * 35.294 + 440);
    EXPECT_EQ(filter.top, 2400);
    EXPECT_EQ(HandleCaption(filter).top, 2160);
    EXPECT_DOUBLE_EQ(HandleIndexForLeft(filter.left), 146);
}

// Both side handles keep the mid handle's top, and their distances shrink as q grows. The left
// distance is the larger one except at q 100, where both are 100.
TEST(HandleGeometry, SideHandlesForQ)
{
    const HandlePosition mid{5000, 2190};
    struct Case
    {
        int q;
        double leftDistance;  // mid - left
        double rightDistance; // right - mid
    };
    const Case cases[] = {{4, 1100, 1060}, {100, 100, 100}, {52, 600, 580}, {0, 1141.6667, 1100}};
    for (const Case& c : cases) {
        const SideHandles sides = SideHandlesForQ(mid, c.q);
        // The tolerance here is looser than on the right because the q 0 left distance, 1141.6667,
        // is written to four decimals only.
        EXPECT_NEAR(mid.left - sides.left.left, c.leftDistance, 1e-4) << "q " << c.q;
        EXPECT_NEAR(sides.right.left - mid.left, c.rightDistance, 1e-9) << "q " << c.q;
        EXPECT_EQ(sides.left.top, mid.top);
        EXPECT_EQ(sides.right.top, mid.top);
    }
}

// RecordSideOffsets stores {mid − right, mid − left}, which is {−1060, 1100} for q 4.
// SideHandlesAfterMove then adds the first offset to place the left handle and the second to place
// the right, so after the move the left handle is 1060 from the mid and the right handle 1100, the
// reverse of the q 4 layout. The sides also follow the new top.
TEST(HandleGeometry, SidesSwapDistancesWhenTheMidHandleMovesAfterAQChange)
{
    const HandlePosition mid = BandMidHandle(145, 0);
    const SideOffsets offsets = RecordSideOffsets(mid, SideHandlesForQ(mid, 4));
    EXPECT_EQ(offsets, (SideOffsets{-1060, 1100}));

    const HandlePosition moved = BandMidHandle(146, 10);
    const SideHandles sides = SideHandlesAfterMove(moved, offsets);
    EXPECT_DOUBLE_EQ(moved.left - sides.left.left, 1060);
    EXPECT_DOUBLE_EQ(sides.right.left - moved.left, 1100);
    EXPECT_EQ(sides.left.top, moved.top);
}

// Recorded offsets are rounded to whole numbers: at q 5 the left distance is 1100 − 10.4167 =
// 1089.5833, which is stored as 1090. A default SideOffsets places both sides 240 from the mid.
TEST(HandleGeometry, OffsetsAreWholeTwipsAndUnrecordedMeans240)
{
    const HandlePosition mid{5000.4, 2190};
    const SideOffsets offsets = RecordSideOffsets(mid, SideHandlesForQ(mid, 5));
    // left = mid + 10.4167 - 1100, right = mid + 1050.
    EXPECT_EQ(offsets, (SideOffsets{-1050, 1090}));

    const SideHandles fresh = SideHandlesAfterMove(mid, SideOffsets{});
    EXPECT_DOUBLE_EQ(fresh.left.left, mid.left - 240);
    EXPECT_DOUBLE_EQ(fresh.right.left, mid.left + 240);
}

TEST(HandleDrag, GraphPointAndRangeCheck)
{
    const HandlePosition handle{5000, 2000};
    const GraphPoint mid = MidHandleDragPoint(handle, 30, 4);
    EXPECT_EQ(mid.x, 5030);
    EXPECT_EQ(mid.y, 2004);
    const GraphPoint side = SideHandleDragPoint(handle, -3, 60);
    EXPECT_EQ(side.x, 4997);
    EXPECT_EQ(side.y, 60);

    struct Case
    {
        GraphPoint point;
        bool accepted;
    };
    const Case cases[] = {
        {{440, 0}, true},
        {{440 - 17, 0}, true}, // index -0.48 rounds to 0
        {{440 - 18, 100}, false},
        {{440 + 255.4 * 35.294, 100}, true},
        {{440 + 255.6 * 35.294, 100}, false},
        {{5000, 300 * 14.6}, true},
        {{5000, 300.6 * 14.6}, false},
        {{5000, -8}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DragPointOnGraph(c.point), c.accepted) << c.point.x << ", " << c.point.y;
}

TEST(HandleDrag, DraggedPositionIsRoundedAndLimited)
{
    // DraggedHandlePosition subtracts the grab offsets, rounds, and clamps to the graph. For
    // example, 5000.6 − 3 = 4997.6 becomes 4998, 4.5 − 2 = 2.5 becomes 2, and anything beyond the
    // edges becomes 0 or 9675 and 3315.
    EXPECT_EQ(DraggedHandlePosition({5000.6, 2000.4}, 3, 2), (HandlePosition{4998, 1998}));
    EXPECT_EQ(DraggedHandlePosition({4.5, 3.5}, 2, 1), (HandlePosition{2, 2})); // ties to even
    EXPECT_EQ(DraggedHandlePosition({-50, -50}, 3, 2), (HandlePosition{0, 0}));
    EXPECT_EQ(DraggedHandlePosition({20000, 20000}, 3, 2), (HandlePosition{9675, 3315}));
}

// The index is the rounded (left − 440) / 35.294, clamped to 17 to 255. The gain step is 150 −
// round(y / 14.6), clamped to ±50. In the last row, y / 14.6 = 100.5 rounds to 101, giving 150 −
// 101 = 49. A y of 3315 gives 150 − 227 = −77, which is clamped to −50.
TEST(HandleDrag, BandSliders)
{
    struct Case
    {
        double midLeft;
        double pointerY;
        int frequencyIndex;
        int gainStep;
    };
    const Case cases[] = {
        {145 * 35.294 + 440, 2190, 145, 0},
        {0, 2190, 17, 0},                              // far left stops at 31.5 Hz
        {18 * 35.294 + 440, 0, 18, 50},                // near the top: +10 dB
        {9675, 3315, 255, -50},                        // far right and bottom
        {100.5 * 35.294 + 440, 100.5 * 14.6, 101, 49}, // halves away from zero
    };
    for (const Case& c : cases) {
        const BandDragSliders sliders = BandSlidersForDrag(c.midLeft, c.pointerY);
        EXPECT_EQ(sliders.frequencyIndex, c.frequencyIndex) << c.midLeft;
        EXPECT_EQ(sliders.gainStep, c.gainStep) << c.pointerY;
    }
    // The readout joins the frequency caption and the gain caption with a newline; step −12 × 0.2
    // = −2.4 dB.
    EXPECT_EQ(BandDragReadout(145, -12), "1000(Hz)\n-2.4(dB)");
}

// Step returns corner + 1 when the pointer is right of the handle and corner − 1 when it is left,
// but only after enough movement in both directions. The movement is measured from the last
// accepted step: the third call is still measured against (3100, 2400), not against the rejected
// (6000, 2401.5).
TEST(HandleDrag, FilterStepsNeedMovementBothWays)
{
    FilterDragStepper stepper;
    const double handleLeft = 3000;
    // Right of the handle: one step up.
    EXPECT_EQ(stepper.Step({3100, 2400}, handleLeft, 5), 6);
    // Far to the right but within 2 twips vertically of the last step: nothing.
    EXPECT_EQ(stepper.Step({6000, 2401.5}, handleLeft, 6), std::nullopt);
    // Vertical movement but less than 1 twip across: nothing.
    EXPECT_EQ(stepper.Step({3100.5, 2500}, handleLeft, 6), std::nullopt);
    // Left of the handle: one step down.
    EXPECT_EQ(stepper.Step({2900, 2410}, handleLeft, 6), 5);
    // Only an accepted step updates the reference point.
    EXPECT_EQ(stepper.lastX, 2900);
    EXPECT_EQ(stepper.lastY, 2410);
}

// Each iteration moves 10 across and 5 down, so every call passes the movement thresholds. The
// upward steps therefore stop only because the corner cannot go past 29. Stepping down from 0
// returns 0, not −1 and not nullopt.
TEST(HandleDrag, FilterStepsStopAtTheTableEnds)
{
    FilterDragStepper stepper;
    int corner = 25;
    for (int n = 1; n <= 10; ++n) {
        const auto next = stepper.Step({4000.0 + 10 * n, 2400.0 + 5 * n}, 3000, corner);
        ASSERT_TRUE(next.has_value());
        corner = *next;
    }
    EXPECT_EQ(corner, 29); // 6000 Hz and no further
    EXPECT_EQ(FilterDragReadout(PassKind::LowPass, corner), "6000(Hz)");
    EXPECT_EQ(stepper.Step({100, 100}, 3000, 0), 0);
    EXPECT_EQ(FilterDragReadout(PassKind::HighPass, 0), "20(Hz)");
}

// The opposite handle always mirrors the dragged one about the mid. The distance is clamped to 100
// to 1100 on the left and 100 to 1060 on the right. Q is taken from the dragged side's distance,
// so the same 600 gives q 52 when dragged from the left but q 50 from the right.
TEST(HandleDrag, SideHandlesSetQ)
{
    const HandlePosition mid{5000, 2190};
    struct Case
    {
        bool left;
        double newLeft;
        double leftAt;
        double rightAt;
        int q;
    };
    const Case cases[] = {
        {true, 4900, 4900, 5100, 100}, // innermost: Q 10.25
        {true, 3900, 3900, 6100, 4},   // outermost: Q 0.65
        {true, 4990, 4900, 5100, 100}, // limited to 100 twips inside
        {true, 1000, 3900, 6100, 4},   // limited to 1100 twips outside
        {true, 4400, 4400, 5600, 52},
        {false, 5100, 4900, 5100, 100},
        {false, 6060, 3940, 6060, 4},
        {false, 7000, 3940, 6060, 4}, // limited to 1060 twips outside
        {false, 5000, 4900, 5100, 100},
        {false, 5600, 4400, 5600, 50},
    };
    for (const Case& c : cases) {
        const SideDragResult result =
            c.left ? DragLeftSideHandle(mid, c.newLeft) : DragRightSideHandle(mid, c.newLeft);
        EXPECT_EQ(result.sides.left.left, c.leftAt) << c.newLeft;
        EXPECT_EQ(result.sides.right.left, c.rightAt) << c.newLeft;
        EXPECT_EQ(result.sides.left.top, mid.top);
        EXPECT_EQ(result.qIndex, c.q) << c.newLeft;
        // The recorded offsets hold mid − right first and mid − left second, matching what
        // RecordSideOffsets produces.
        EXPECT_EQ(result.offsets,
                  (SideOffsets{int(mid.left - c.rightAt), int(mid.left - c.leftAt)}));
    }
}

} // namespace
} // namespace veltra
