/*
 * Turns pointer reports on the graph's handles into handle positions, slider values and read-out
 * text. A report is first made a GraphPoint and checked with DragPointOnGraph, then turned into a
 * clamped handle place. Band mid handles derive their frequency and gain sliders from that place.
 * Filter handles step their corner through FilterDragStepper, whose last point persists between
 * calls. Side handles are clamped, the opposite handle is mirrored about the mid handle, and the Q
 * index follows from their spread.
 */
#include "scales/HandleDrag.h"

#include "scales/Rounding.h"
#include "scales/ValueFormats.h"
#include "scales/ValueTables.h"

#include <algorithm>
#include <cmath>

namespace veltra {

namespace {

constexpr double InnerSide = 100;
constexpr double OuterLeftSide = 1100;
constexpr double OuterRightSide = 1060;
constexpr double FilterStepMinX = 1;
constexpr double FilterStepMinY = 2;

// Shared tail of both side drags: both handles stay at the mid handle's top, offsets are recorded
// from the new sides, and q is clamped to the equaliser's Q range.
SideDragResult MirroredSides(HandlePosition mid, double left, double right, int qIndex)
{
    SideDragResult result;
    result.sides.left = {left, mid.top};
    result.sides.right = {right, mid.top};
    result.offsets = RecordSideOffsets(mid, result.sides);
    result.qIndex = std::clamp(qIndex, EqQIndexMin, EqQIndexMax);
    return result;
}

} // namespace

GraphPoint MidHandleDragPoint(HandlePosition handle, double offsetXPixels, double offsetYPixels)
{
    return {handle.left + offsetXPixels, handle.top + offsetYPixels};
}

GraphPoint SideHandleDragPoint(HandlePosition handle, double offsetXPixels, double offsetYTwips)
{
    return {handle.left + offsetXPixels, offsetYTwips};
}

bool DragPointOnGraph(GraphPoint point)
{
    // Ties round to even before the range test, so an index of -0.5 rounds to 0 and still passes.
    const double index = RoundHalfEven(HandleIndexForLeft(point.x));
    const double height = RoundHalfEven(point.y / HandleTwipsPerGainStep);
    return index >= 0 && index <= 255 && height >= 0 && height <= 300;
}

HandlePosition DraggedHandlePosition(GraphPoint point, int grabX, int grabY)
{
    return {std::clamp(RoundHalfEven(point.x - grabX), 0.0, HandleMaxLeft),
            std::clamp(RoundHalfEven(point.y - grabY), 0.0, HandleMaxTop)};
}

BandDragSliders BandSlidersForDrag(double midLeft, double pointerY)
{
    BandDragSliders sliders;
    sliders.frequencyIndex = ClampToInt(RoundHalfAway(HandleIndexForLeft(midLeft)),
                                        EqFrequencyIndexMin, EqFrequencyIndexMax);
    // Handle height grows downward, so a higher pointer gives a larger step. A pointerY of 2190 is
    // 150 steps down and gives step 0.
    sliders.gainStep = ClampToInt(150 - RoundHalfAway(pointerY / HandleTwipsPerGainStep),
                                  EqGainStepMin, EqGainStepMax);
    return sliders;
}

std::string BandDragReadout(int frequencyIndex, int gainStep)
{
    return EqFrequencyCaption(frequencyIndex) + "\n" + EqGainCaption(gainStep);
}

std::optional<int> FilterDragStepper::Step(GraphPoint point, double handleLeft, int cornerIndex)
{
    // Either axis below its threshold blocks the step, so a purely horizontal move never steps.
    // The last point advances only when a step is taken.
    if (std::fabs(point.x - lastX) < FilterStepMinX || std::fabs(point.y - lastY) < FilterStepMinY)
        return std::nullopt;
    lastX = point.x;
    lastY = point.y;
    // A pointer exactly at the handle's left counts as the left side and steps the index down.
    const int next = point.x > handleLeft ? cornerIndex + 1 : cornerIndex - 1;
    return std::clamp(next, 0, CornerIndexMax);
}

std::string FilterDragReadout(PassKind kind, int cornerIndex)
{
    return kind == PassKind::HighPass ? HighPassCaption(cornerIndex) : LowPassCaption(cornerIndex);
}

SideDragResult DragLeftSideHandle(HandlePosition mid, double newLeft)
{
    // Example: with mid at 3000, a newLeft of 1500 clamps to 1900 (1100 out) and the right handle
    // mirrors to 4100, so q = 4 + round(0) = 4. At the inner limit 2900, q = 4 + round(-1000 x
    // -0.096) = 100.
    const double left = std::clamp(newLeft, mid.left - OuterLeftSide, mid.left - InnerSide);
    const double right = mid.left + (mid.left - left);
    const int q = 4 + int(RoundHalfAway((mid.left - left - OuterLeftSide) * -0.096));
    return MirroredSides(mid, left, right, q);
}

SideDragResult DragRightSideHandle(HandlePosition mid, double newLeft)
{
    const double right = std::clamp(newLeft, mid.left + InnerSide, mid.left + OuterRightSide);
    const double left = mid.left - (right - mid.left);
    // Example: a right handle 100 out gives q = 100; one 1060 out gives 100 - round(96) = 4. These
    // match the left rule's two ends.
    const int q = 100 - int(RoundHalfEven((right - mid.left - InnerSide) / 10));
    return MirroredSides(mid, left, right, q);
}

} // namespace veltra
