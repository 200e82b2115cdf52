/*
 * Rounding helpers: ties to even, ties away from zero, and a clamping conversion to int.
 */
#include "scales/Rounding.h"

#include <cmath>

namespace veltra {

double RoundHalfEven(double value)
{
    const double rounded = std::round(value);
    // Only exact halves are re-rounded: 2.5 gives 2 x round(1.25) = 2, and -3.5 gives -4.
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return rounded;
}

double RoundHalfAway(double value)
{
    return std::round(value);
}

int ClampToInt(double value, int low, int high)
{
    // NaN maps to low; in-range values are truncated toward zero.
    if (std::isnan(value) || value <= low)
        return low;
    if (value >= high)
        return high;
    return static_cast<int>(value);
}

} // namespace veltra
