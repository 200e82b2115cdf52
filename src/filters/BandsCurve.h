#pragma once

// The response the amplifier's bands give, by its own band maths (the response graph's peaking
// section), on the comparison grid of the asked curve.

#include "filters/AskedCurve.h"
#include "filters/FilterFit.h"
#include "scales/ResponseSection.h"

namespace veltra::filters {

// One section's dB at every point of the comparison grid.
CurveDb SectionCurve(const ResponseSlot& section);

// A band given by its stored values (gain byte step + 50, frequency index, Q index).
ResponseSlot BandSection(const EqBandValues& band);

// The sum of all eleven bands.
CurveDb BandsCurve(const EqBands& bands);

} // namespace veltra::filters
