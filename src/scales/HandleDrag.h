#pragma once

// What a drag on a graph handle means: the pointer report turned into a graph point, the
// handle's new place, and the slider values the drag sets. The sliders' own change handlers
// then put the handles back on their exact grid positions.

#include "scales/HandleGeometry.h"
#include "scales/ResponseSection.h"

#include <optional>
#include <string>

namespace veltra {

// Codes of the dragged handle: 0..10 band mid handles, 11 high-pass, 12 low-pass,
// 20 + n left and 50 + n right side handle of band n.
inline constexpr int HighPassHandleCode = 11;
inline constexpr int LowPassHandleCode = 12;
inline constexpr int LeftHandleCodeBase = 20;
inline constexpr int RightHandleCodeBase = 50;

struct GraphPoint
{
    double x = 0;
    double y = 0;
};

// A pointer report on a mid handle: handle position in twips plus the pointer's offset inside
// the handle in screen pixels. Adding pixels to twips makes the handle follow the pointer at
// about a fifteenth of its travel, which gives the drag its fine control; the snapping to
// whole slider steps does the rest.
GraphPoint MidHandleDragPoint(HandlePosition handle, double offsetXPixels, double offsetYPixels);
// On a side handle the vertical part is the plain offset inside the handle in twips.
GraphPoint SideHandleDragPoint(HandlePosition handle, double offsetXPixels, double offsetYTwips);

// Reports whose point lies off the graph are ignored: (x - 440) / 35.294 must round into
// 0..255 and y / 14.6 into 0..300.
bool DragPointOnGraph(GraphPoint point);

// New handle place: point minus the grab offset (pixels, taken at mouse-down), rounded and
// limited to 0..9675 and 0..3315.
HandlePosition DraggedHandlePosition(GraphPoint point, int grabX, int grabY);

// Band mid handle: frequency slider from the handle's new left (17..255), gain slider from the
// pointer's height (-50..50). Both round halves away from zero.
struct BandDragSliders
{
    int frequencyIndex = 0;
    int gainStep = 0;
};
BandDragSliders BandSlidersForDrag(double midLeft, double pointerY);

// Read-out while a band handle moves: "1000(Hz)", a line break, "2.4(dB)".
std::string BandDragReadout(int frequencyIndex, int gainStep);

// Filter handle: steps the corner one index per report, towards the side of the handle the
// pointer is on, but only once the pointer has moved at least 1 twip across and 2 twips up or
// down from the last step's point. That point is kept from one drag to the next.
struct FilterDragStepper
{
    double lastX = 0;
    double lastY = 0;

    // The corner index to set, or nothing when the report is inside the dead zone. At either
    // end of the table the index stays where it is but is still returned: setting a slider to
    // its current value of 0 runs its handler.
    std::optional<int> Step(GraphPoint point, double handleLeft, int cornerIndex);
};

// Read-out while a filter handle moves: the corner frequency and "(Hz)".
std::string FilterDragReadout(PassKind kind, int cornerIndex);

// Side handles: the dragged one is limited to 100..1100 twips left of the mid handle (left) or
// 100..1060 right of it (right); the other mirrors it; the offsets are recorded anew; the Q
// slider follows (4 at the outermost, 100 at the innermost position).
struct SideDragResult
{
    SideHandles sides;
    SideOffsets offsets;
    int qIndex = 0;
};
SideDragResult DragLeftSideHandle(HandlePosition mid, double newLeft);
SideDragResult DragRightSideHandle(HandlePosition mid, double newLeft);

} // namespace veltra
