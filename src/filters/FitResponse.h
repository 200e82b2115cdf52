#pragma once

// How far the amplifier's bands miss what the file asks for: the equaliser part of the response
// curve once with the file's own values (unrounded, unclamped) and once with the values the
// bands will hold, on the response graph's 300-point grid (20 Hz .. 20 kHz) and with its band
// maths. The crossover filters are left out: they add the same to both curves.

#include "filters/FilterFit.h"
#include "scales/ResponseCurve.h"

namespace veltra::filters {

struct FitResponse
{
    // Slots 0..10 hold the bands, the crossover slots stay empty (0 dB). A window that draws the
    // whole channel stores its crossover sections into both before summing them again.
    ResponseSlots askedSlots{};
    ResponseSlots takenSlots{};
    ResponseSums asked{}; // dB at grid point k in element k - 1
    ResponseSums taken{};
    double largestDifferenceDb = 0; // largest |asked - taken| over the grid
    int largestAtPoint = 1;         // grid point k (1..300) where it lies
    double largestAtHz() const { return GridFrequency(largestAtPoint); }
};

FitResponse CompareResponses(const FilterFit& fit);

} // namespace veltra::filters
