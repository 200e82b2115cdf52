#pragma once

// The response a filter file asks for, as the programs that write such files mean it: every
// active filter of the file designed by the usual biquad formulas (the audio-EQ cookbook's
// peaking, shelving and pass sections) at the file's sample rate, its magnitudes summed in dB.
// Filters the bands cannot take count as much as those they can: the curve is what the file
// asks for, not what the amplifier can give.

#include "filters/FilterText.h"

#include <array>

namespace veltra::filters {

// b0..b2 over a0..a2, not normalised.
struct Biquad
{
    double b0 = 1, b1 = 0, b2 = 0;
    double a0 = 1, a1 = 0, a2 = 0;
};

Biquad DesignBiquad(const AskedShape& shape, double sampleRateHz);

// |H(e^jw)| in dB at f for a section at the given sample rate.
double BiquadDb(const Biquad& section, double frequencyHz, double sampleRateHz);

// The comparison grid: the response graph's 300 points, 20 x 10^(k / 100) Hz for k = 1..300,
// with 20 Hz itself in front, so the figures cover 20 Hz to 20 kHz.
inline constexpr int CurvePointCount = 301;
using CurveDb = std::array<double, CurvePointCount>;
double CurveFrequency(int point); // point 0..300

// The sum of every shape of the text at each point of the grid.
CurveDb AskedCurve(const FilterText& text);

} // namespace veltra::filters
