#pragma once

// Which response slots a crossover filter draws, at which frequencies, and which it flattens.
// The drawn corner is shifted along FrequencyTable from the filter's corner byte by an amount
// that depends on the slope, so the drawn curve crosses -3 dB near the chosen corner.

#include "scales/ResponseCurve.h"

#include <array>

namespace veltra {

// What made the filter redraw. Slider changes flatten nothing; a slope choice or switching the
// filter on also flattens the slots the slope leaves unused. Two low-pass paths draw at the
// unshifted corner byte: switching on with -6dB/Oct when the corner index is below 8, and
// choosing -12dB/Oct from the list when the corner index is 0 or 1.
enum class FilterRedrawCause
{
    CornerChanged,
    SlopeChosen,
    SwitchedOn,
};

struct PassSectionPlan
{
    int slot = 0;
    int order = 0;
    int frequencyIndex = 0; // into FrequencyTable
    double frequencyHz = 0;
};

struct FilterCurvePlan
{
    std::array<PassSectionPlan, PassSlotCount> sections{};
    int sectionCount = 0;
    int flattenFirst = 0; // slots flattenFirst .. flattenFirst + flattenCount - 1
    int flattenCount = 0;
};

// Plan for a filter with the given slope (0..3 = -6..-24 dB/Oct) and corner index (0..29).
// A bypassed filter draws nothing and flattens all four of its slots. A slope or corner outside
// its range is taken as 0, as when the filter is loaded.
FilterCurvePlan PlanFilterCurve(PassKind kind, int slopeIndex, int cornerIndex, bool bypassed,
                                FilterRedrawCause cause);

// Designs and stores the planned sections, then flattens the planned slots.
void ApplyFilterCurve(ResponseSlots& slots, PassKind kind, const FilterCurvePlan& plan);

} // namespace veltra
