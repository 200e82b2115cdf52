#pragma once

// Finding the eleven bands on the amplifier's grid (frequency table steps, 0.2 dB gain steps, Q
// steps) whose curve, by the amplifier's own band maths, comes closest to the curve a file asks
// for. The measure is the largest difference in dB over the comparison grid (301 points from
// 20 Hz to 20 kHz, a hundredth of a decade apart); between equal largest differences the smaller
// RMS difference wins.
//
// The search starts from the copied bands (each filter's values on their nearest steps), fits
// the bands' frequency, gain and Q as continuous values (least squares, then ever higher powers
// of the difference to press the largest one down), puts them on the grid and tries the
// neighbouring steps of every value. Bands may move off the file's frequencies, stand in for a
// shelf, and bands the copy leaves at 0 dB are put where the difference is largest. The copy is
// returned when nothing beats it, so the fit is never worse than the copy.

#include "filters/AskedCurve.h"
#include "filters/FilterFit.h"

#include <functional>

namespace veltra::filters {

struct FitMeasure
{
    double largestDb = 0;
    double rmsDb = 0;
};

// True when a is closer than b.
bool Closer(const FitMeasure& a, const FitMeasure& b);

FitMeasure MeasureFit(const CurveDb& asked, const EqBands& bands);

// Called with the share done (0..1); returning false stops the search, which then returns the
// best bands found so far.
using FitProgress = std::function<bool(double done)>;

EqBands FitBands(const CurveDb& asked, const EqBands& copied, const FitProgress& progress = {});

} // namespace veltra::filters
