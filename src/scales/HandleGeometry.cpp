/*
 * Converts between slider values and handle positions on the response graph. One linear
 * index-to-left mapping serves both bands and filters, and gain steps map to tops. Side handles
 * are placed either from the Q index or by replaying offsets that RecordSideOffsets produced
 * earlier, once the mid handle moves.
 */
#include "scales/HandleGeometry.h"

#include "scales/Rounding.h"

namespace veltra {

namespace {

constexpr double SideReach = 1100;     // outermost side-handle distance
constexpr double SideTwipsPerQ = 10;   // right handle
constexpr double SideQPerTwip = 0.096; // left handle
constexpr int SideQOrigin = 4;         // the Q index at which the left handle is outermost
constexpr double UnrecordedOffset = 240;

} // namespace

double HandleLeftForIndex(double index)
{
    return index * HandleTwipsPerIndex + HandleIndexOrigin;
}

double HandleIndexForLeft(double left)
{
    return (left - HandleIndexOrigin) / HandleTwipsPerIndex;
}

double BandMidTop(int gainStep)
{
    return (150 - gainStep) * HandleTwipsPerGainStep;
}

HandlePosition BandMidHandle(double frequencyIndex, int gainStep)
{
    return {HandleLeftForIndex(frequencyIndex), BandMidTop(gainStep)};
}

HandlePosition FilterMidHandle(int cornerByte)
{
    return {HandleLeftForIndex(cornerByte), FilterHandleTop};
}

HandlePosition HandleCaption(HandlePosition mid)
{
    return {mid.left, mid.top - HandleCaptionRise};
}

SideHandles SideHandlesForQ(HandlePosition mid, int qIndex)
{
    SideHandles sides;
    // Example: q = 4 puts the left handle at mid - 1100 and the right at mid + 1060. q = 100 puts
    // them at mid - 100 and mid + 100.
    sides.left = {mid.left + (qIndex - SideQOrigin) / SideQPerTwip - SideReach, mid.top};
    sides.right = {mid.left + SideReach - SideTwipsPerQ * qIndex, mid.top};
    return sides;
}

SideOffsets RecordSideOffsets(HandlePosition mid, const SideHandles& sides)
{
    return {int(RoundHalfEven(mid.left - sides.right.left)),
            int(RoundHalfEven(mid.left - sides.left.left))};
}

SideHandles SideHandlesAfterMove(HandlePosition mid, SideOffsets offsets)
{
    SideHandles sides;
    // A recorded offset of 0 reads the same as none, so it falls back to 240 twips.
    sides.left = {mid.left + (offsets.a != 0 ? offsets.a : -UnrecordedOffset), mid.top};
    sides.right = {mid.left + (offsets.b != 0 ? offsets.b : UnrecordedOffset), mid.top};
    return sides;
}

} // namespace veltra
