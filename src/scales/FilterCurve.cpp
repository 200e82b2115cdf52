/*
 * Turns a crossover filter's slope, corner, bypass state and redraw cause into a plan, then
 * applies that plan to the response slots. PlanFilterCurve changes no state. It falls back to 0
 * for any out-of-range input, takes the section count and order from SlopeShapes, and shifts the
 * corner byte along FrequencyTable by a slope-dependent amount. It also decides which of the
 * filter's four slots to flatten. ApplyFilterCurve designs and stores each planned section before
 * flattening, so callers plan first and apply second.
 */
#include "scales/FilterCurve.h"

#include "scales/ValueConversions.h"
#include "scales/ValueTables.h"

#include <algorithm>

namespace veltra {

namespace {

struct SlopeShape
{
    int sectionCount;
    int order;
};

// Indexed by slope 0..3: how many of the filter's four slots get a section, and the order passed
// to DesignPassSection. For example, slope 3 fills all four slots with order 4.
constexpr std::array<SlopeShape, 4> SlopeShapes = {{{1, 1}, {1, 2}, {2, 2}, {4, 4}}};

// FrequencyTable index of each drawn section, from the corner byte b and the corner index i.
int HighPassSectionIndex(int slope, int b, int i)
{
    switch (slope) {
    case 0:
        return b + 15;
    case 1:
        return b + 10;
    case 2:
        return b;
    default:
        // For the steepest slope, only corner indices above 7 are shifted down by 8; lower ones
        // keep the byte.
        return i > 7 ? b - 8 : b;
    }
}

int LowPassSectionIndex(int slope, int b, int i, FilterRedrawCause cause)
{
    switch (slope) {
    case 0:
        return (cause == FilterRedrawCause::SwitchedOn && i < 8) ? b : b - 8;
    case 1:
        return (cause == FilterRedrawCause::SlopeChosen && i <= 1) ? b : b - 2;
    case 2:
        return b + 7;
    default:
        return b + 15;
    }
}

} // namespace

FilterCurvePlan PlanFilterCurve(PassKind kind, int slopeIndex, int cornerIndex, bool bypassed,
                                FilterRedrawCause cause)
{
    const int firstSlot = kind == PassKind::HighPass ? HighPassSlotFirst : LowPassSlotFirst;
    FilterCurvePlan plan;
    if (bypassed) {
        plan.flattenFirst = firstSlot;
        plan.flattenCount = PassSlotCount;
        return plan;
    }

    // An out-of-range slope or corner falls back to 0 instead of failing, so the SlopeShapes
    // lookup can never leave the array.
    const int slope = (slopeIndex < 0 || slopeIndex > 3) ? 0 : slopeIndex;
    const int corner = (cornerIndex < 0 || cornerIndex > CornerIndexMax) ? 0 : cornerIndex;
    const SlopeShape shape = SlopeShapes[static_cast<std::size_t>(slope)];
    const int b =
        kind == PassKind::HighPass ? HighPassCornerByte(corner) : LowPassCornerByte(corner);
    // The shifted index is clamped into the equaliser table's range, so a negative shift at a low
    // corner byte still names a valid frequency. Every drawn section of the filter shares this one
    // index.
    const int index =
        std::clamp(kind == PassKind::HighPass ? HighPassSectionIndex(slope, b, corner)
                                              : LowPassSectionIndex(slope, b, corner, cause),
                   0, EqFrequencyIndexMax);

    plan.sectionCount = shape.sectionCount;
    for (int n = 0; n < shape.sectionCount; ++n)
        plan.sections[static_cast<std::size_t>(n)] = {firstSlot + n, shape.order, index,
                                                      EqFrequency(index)};
    // Switching the high-pass on flattens its unused slots too: they are flat already after
    // the bypass, and doing it anyway keeps a stale section from surviving.
    if (cause != FilterRedrawCause::CornerChanged) {
        // Example: slope 2 draws two sections, so slots firstSlot + 2 and firstSlot + 3 are
        // flattened. A corner change leaves flattenCount at 0 and rewrites only the drawn slots.
        plan.flattenFirst = firstSlot + shape.sectionCount;
        plan.flattenCount = PassSlotCount - shape.sectionCount;
    }
    return plan;
}

void ApplyFilterCurve(ResponseSlots& slots, PassKind kind, const FilterCurvePlan& plan)
{
    for (int n = 0; n < plan.sectionCount; ++n) {
        const PassSectionPlan& section = plan.sections[static_cast<std::size_t>(n)];
        StoreSection(slots, section.slot,
                     DesignPassSection(kind, section.frequencyHz, section.order));
    }
    // The flatten range is inclusive, hence the -1; a plan with nothing to flatten skips the call.
    if (plan.flattenCount > 0)
        FlattenSlots(slots, plan.flattenFirst, plan.flattenFirst + plan.flattenCount - 1);
}

} // namespace veltra
