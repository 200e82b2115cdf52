// Which slots a crossover filter draws, at which FrequencyTable entries, and which it flattens.
#include "scales/FilterCurve.h"
#include "scales/ValueTables.h"

#include <gtest/gtest.h>

#include <vector>

namespace veltra {
namespace {

using Cause = FilterRedrawCause;

// One row of the plan table: the four inputs handed to PlanFilterCurve, the slots expected to be
// drawn, the order, frequency index and Hz that every drawn section must share, and the slots
// expected to be flattened.
struct PlanCase
{
    const char* name;
    PassKind kind;
    int slope;
    int corner;
    Cause cause;
    std::vector<int> slots; // drawn, in order
    int order;
    int frequencyIndex;
    double frequencyHz;
    // Consecutive slot numbers, compared with flattenFirst up to flattenFirst + flattenCount − 1;
    // an empty list means flattenCount is zero.
    std::vector<int> flattened;
};

// Collects the slot of each of the first sectionCount sections, so the drawn set compares as one
// vector and an extra, missing or reordered section fails the check.
std::vector<int> DrawnSlots(const FilterCurvePlan& plan)
{
    std::vector<int> slots;
    for (int n = 0; n < plan.sectionCount; ++n)
        slots.push_back(plan.sections[n].slot);
    return slots;
}

// Expands the flatten range into explicit numbers: flattenFirst 16 with flattenCount 3 gives {16,
// 17, 18}, and a zero count gives an empty vector whatever flattenFirst holds.
std::vector<int> FlattenedSlots(const FilterCurvePlan& plan)
{
    std::vector<int> slots;
    for (int n = 0; n < plan.flattenCount; ++n)
        slots.push_back(plan.flattenFirst + n);
    return slots;
}

// The rows show that CornerChanged never flattens anything, while SlopeChosen and SwitchedOn
// flatten whatever part of the four-slot group the slope leaves undrawn, for example slots 12 to
// 14 after a −6 high-pass.
TEST(FilterCurve, PlansByKindSlopeAndCause)
{
    // clang-format off
    const PlanCase cases[] = {
        // High-pass at 20 Hz (b = 0), -6: drawn at FT[15] = 29.9 Hz.
        {"hp -6 20Hz", PassKind::HighPass, 0, 0, Cause::SlopeChosen, {11}, 1, 15, 29.9, {12, 13, 14}},
        {"hp -6 slider", PassKind::HighPass, 0, 0, Cause::CornerChanged, {11}, 1, 15, 29.9, {}},
        // 1025 Hz, b = 146.
        {"hp -12", PassKind::HighPass, 1, 19, Cause::SlopeChosen, {11}, 2, 156, 1346, {12, 13, 14}},
        {"hp -18", PassKind::HighPass, 2, 19, Cause::SlopeChosen, {11, 12}, 2, 146, 1028, {13, 14}},
        // -24 shifts down by 8 only above corner index 7.
        {"hp -24 55Hz", PassKind::HighPass, 3, 5, Cause::SlopeChosen, {11, 12, 13, 14}, 4, 37, 54.3, {}},
        {"hp -24 103Hz", PassKind::HighPass, 3, 8, Cause::SlopeChosen, {11, 12, 13, 14}, 4, 53, 83, {}},
        {"hp -24 155Hz", PassKind::HighPass, 3, 10, Cause::CornerChanged, {11, 12, 13, 14}, 4, 68, 125, {}},
        {"hp on -6", PassKind::HighPass, 0, 0, Cause::SwitchedOn, {11}, 1, 15, 29.9, {12, 13, 14}},
        // Low-pass at 50 Hz (b = 34).
        {"lp -6", PassKind::LowPass, 0, 0, Cause::SlopeChosen, {15}, 1, 26, 40, {16, 17, 18}},
        {"lp -6 slider", PassKind::LowPass, 0, 0, Cause::CornerChanged, {15}, 1, 26, 40, {}},
        {"lp on -6 low corner", PassKind::LowPass, 0, 0, Cause::SwitchedOn, {15}, 1, 34, 50.1, {16, 17, 18}},
        {"lp -12", PassKind::LowPass, 1, 0, Cause::CornerChanged, {15}, 2, 32, 47.4, {}},
        {"lp -12 chosen low corner", PassKind::LowPass, 1, 0, Cause::SlopeChosen, {15}, 2, 34, 50.1, {16, 17, 18}},
        {"lp on -12", PassKind::LowPass, 1, 0, Cause::SwitchedOn, {15}, 2, 32, 47.4, {16, 17, 18}},
        // 69 Hz, b = 46: past the deviation.
        {"lp -12 chosen", PassKind::LowPass, 1, 2, Cause::SlopeChosen, {15}, 2, 44, 65, {16, 17, 18}},
        // 6000 Hz, b = 211.
        {"lp on -6 high corner", PassKind::LowPass, 0, 29, Cause::SwitchedOn, {15}, 1, 203, 4786, {16, 17, 18}},
        {"lp -18", PassKind::LowPass, 2, 29, Cause::SlopeChosen, {15, 16}, 2, 218, 7173, {17, 18}},
        {"lp -24", PassKind::LowPass, 3, 29, Cause::SlopeChosen, {15, 16, 17, 18}, 4, 226, 8902, {}},
        // Stored values out of range load as 0.
        {"hp bad corner", PassKind::HighPass, 0, 255, Cause::CornerChanged, {11}, 1, 15, 29.9, {}},
        {"lp bad slope", PassKind::LowPass, 7, 0, Cause::SlopeChosen, {15}, 1, 26, 40, {16, 17, 18}},
    };
    // clang-format on
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fourth argument is false, so every row plans an active filter; the bypassed case is
        // tested separately below.
        const FilterCurvePlan plan = PlanFilterCurve(c.kind, c.slope, c.corner, false, c.cause);
        EXPECT_EQ(DrawnSlots(plan), c.slots);
        EXPECT_EQ(FlattenedSlots(plan), c.flattened);
        // Every drawn section is checked against the same order, index and Hz, so the sections of
        // one plan differ only in their slot.
        for (int n = 0; n < plan.sectionCount; ++n) {
            EXPECT_EQ(plan.sections[n].order, c.order);
            EXPECT_EQ(plan.sections[n].frequencyIndex, c.frequencyIndex);
            // Exact double comparison: the plan must produce the very value written in the row,
            // not one merely close to it.
            EXPECT_EQ(plan.sections[n].frequencyHz, c.frequencyHz);
        }
    }
}

// With bypass set, slope and corner no longer matter: no section is drawn, and the whole group, 11
// to 14 for high-pass or 15 to 18 for low-pass, is flattened under each of the three causes.
TEST(FilterCurve, BypassedFilterFlattensAllFourSlots)
{
    for (Cause cause : {Cause::CornerChanged, Cause::SlopeChosen, Cause::SwitchedOn}) {
        const FilterCurvePlan high = PlanFilterCurve(PassKind::HighPass, 3, 10, true, cause);
        EXPECT_EQ(high.sectionCount, 0);
        EXPECT_EQ(FlattenedSlots(high), (std::vector<int>{11, 12, 13, 14}));
        const FilterCurvePlan low = PlanFilterCurve(PassKind::LowPass, 0, 10, true, cause);
        EXPECT_EQ(FlattenedSlots(low), (std::vector<int>{15, 16, 17, 18}));
    }
}

// A first plan fills slots 15 to 18 with designed sections, and a second plan with fewer sections
// must flatten the leftovers, so that changing the slope never leaves earlier sections in the sum.
TEST(FilterCurve, ApplyStoresSectionsThenFlattens)
{
    ResponseSlots slots{};
    ApplyFilterCurve(slots, PassKind::LowPass,
                     PlanFilterCurve(PassKind::LowPass, 3, 29, false, Cause::SlopeChosen));
    // As in the "lp −24" row, corner 29 at −24 designs each of the four slots at 8902 Hz with
    // order 4.
    for (int n = 15; n <= 18; ++n)
        EXPECT_EQ(slots[n], DesignPassSection(PassKind::LowPass, 8902, 4));

    // From -24 to -6: one section left in slot 15, 16..18 flat.
    ApplyFilterCurve(slots, PassKind::LowPass,
                     PlanFilterCurve(PassKind::LowPass, 0, 29, false, Cause::SlopeChosen));
    // With SlopeChosen at corner 29 the −6 plan uses FrequencyTable[203], the same index as the
    // "lp on −6 high corner" row.
    EXPECT_EQ(slots[15], DesignPassSection(PassKind::LowPass, FrequencyTable[203], 1));
    for (int n = 16; n <= 18; ++n)
        EXPECT_EQ(slots[n], FlatSection());
    // Slots 0 to 14 start value-initialised and must stay that way, because applying a low-pass
    // plan writes only to 15 to 18.
    for (int n = 0; n < 15; ++n)
        EXPECT_EQ(slots[n], ResponseSlot{}) << "slot " << n;
}

} // namespace
} // namespace veltra
