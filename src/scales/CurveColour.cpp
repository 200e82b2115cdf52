/*
 * Picks a colour for a curve height by straight-line blends between fixed colours, rounding and
 * limiting each component.
 */
#include "scales/CurveColour.h"

#include "scales/Rounding.h"

#include <algorithm>

namespace veltra {

namespace {

double Blend(int start, int end, double t, double span)
{
    return start + (end - start) * t / span;
}

} // namespace

CurveColour CurveColourAt(double y, double halfSpan)
{
    const bool upper = y < halfSpan;
    const CurveColour& start = upper ? CurveTopColour : CurveMiddleColour;
    const CurveColour& end = upper ? CurveMiddleColour : CurveBottomColour;
    // t counts from the start of the chosen half; at y = h/2 the blend gives 94, 119 and 0.5,
    // rounded to (94, 119, 0).
    const double t = upper ? y : y - halfSpan;

    const double red = Blend(start.red, end.red, t, halfSpan);
    const double green = Blend(start.green, end.green, t, halfSpan);
    const double blue = Blend(start.blue, end.blue, t, halfSpan);
    // In the upper half this happens for y below -h/5, where green goes negative; the lower half
    // blends two equal colours and stays constant.
    if (red < 0 || green < 0 || blue < 0)
        return {};

    auto component = [](double value) { return ClampToInt(RoundHalfEven(value), 0, 255); };
    return {component(red), component(green), component(blue)};
}

} // namespace veltra
