#pragma once

// Colour of a curve segment by its height on the graph: orange-red at the top, brown-green
// around 0 dB, green at the bottom.

#include "scales/GraphLayout.h"

namespace veltra {

struct CurveColour
{
    int red = 0;
    int green = 0;
    int blue = 0;

    friend bool operator==(const CurveColour&, const CurveColour&) = default;
};

inline constexpr CurveColour CurveTopColour{188, 34, 1};
inline constexpr CurveColour CurveMiddleColour{0, 204, 0};
inline constexpr CurveColour CurveBottomColour{0, 204, 0};

// Gradient over y: top to middle for y in 0..h, middle to bottom for y in h..2h, where h is half
// the graph's inner width (not its height, so the visible curve never reaches the middle
// colour). Outside that span the same straight lines continue; a component below 0 makes the
// segment black; components are rounded with ties to even and limited to 255.
CurveColour CurveColourAt(double y, double halfSpan = GraphInnerWidth / 2.0);

} // namespace veltra
