#pragma once

// How far the amplifier's bands miss what the file asks for: the asked curve (the file's filters
// by the usual biquad formulas, AskedCurve) against the bands' curve by the amplifier's own band
// maths, over 20 Hz .. 20 kHz on the comparison grid. The crossover filters are left out: they
// add the same to both curves.

#include "filters/AskedCurve.h"
#include "filters/FilterFit.h"

namespace veltra::filters {

struct FitResponse
{
    CurveDb asked{};
    CurveDb taken{};
    double largestDifferenceDb = 0; // largest |asked - taken| over the grid
    int largestAtPoint = 0;         // grid point (0..300) where it lies
    double rmsDifferenceDb = 0;
    double largestAtHz() const { return CurveFrequency(largestAtPoint); }
};

FitResponse CompareResponses(const CurveDb& asked, const EqBands& bands);

} // namespace veltra::filters
