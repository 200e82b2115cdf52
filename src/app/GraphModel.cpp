/*
 * Holds the graph's state apart from any widget. Curve sections are stored per slot, and every
 * store rebuilds all segments and emits curveChanged. Handle positions, visibility and pictures
 * are changed in place and announced with handlesChanged. ShowGroup loads one channel in a fixed
 * order (bands, bypass state, band 0's sides, then both filters), while the single-value methods
 * serve later edits and drags.
 */
#include "app/GraphModel.h"

#include "scales/HandleDrag.h"
#include "scales/ValueConversions.h"
#include "scales/ValueTables.h"

#include <algorithm>

namespace veltra {

GraphModel::GraphModel(QObject* parent) : QObject(parent)
{
    // Segments start from the zero-initialised slots, so segments() is readable before any redraw;
    // only band 0's side handles start visible.
    segments_ = ResponseSegments(slots_);
    for (int i = 0; i < kBandHandleCount; ++i) {
        lefts_[Index(i, kBandHandleCount)].visible = i == 0;
        rights_[Index(i, kBandHandleCount)].visible = i == 0;
    }
}

std::size_t GraphModel::Index(int i, int count)
{
    // Every array access goes through this clamp, so an index out of range addresses the first or
    // last element instead of leaving the array; for example, band 14 of 11 lands on band 10.
    return static_cast<std::size_t>(std::clamp(i, 0, count - 1));
}

void GraphModel::Redraw(int slot, const ResponseSlot& section)
{
    StoreSection(slots_, slot, section);
    // The whole curve is recomputed even for one slot, so redrawCount grows by exactly one per
    // stored section.
    segments_ = ResponseSegments(slots_);
    ++redraws_;
    emit curveChanged();
}

void GraphModel::Flatten(int first, int last)
{
    // The range is cut to the existing slots; a first greater than last draws nothing.
    for (int slot = std::max(first, 0); slot <= std::min(last, ResponseSlotCount - 1); ++slot)
        Redraw(slot, FlatSection());
}

void GraphModel::DrawFilter(PassKind kind, const CrossoverValues& filter, FilterRedrawCause cause)
{
    const FilterCurvePlan plan =
        PlanFilterCurve(kind, filter.slope, filter.corner, filter.bypassed(), cause);
    for (int i = 0; i < plan.sectionCount; ++i) {
        const PassSectionPlan& s = plan.sections[Index(i, PassSlotCount)];
        Redraw(s.slot, DesignPassSection(kind, s.frequencyHz, s.order));
    }
    // Slots the plan does not fill are flattened, so a shorter filter leaves no old section
    // behind.
    if (plan.flattenCount > 0)
        Flatten(plan.flattenFirst, plan.flattenFirst + plan.flattenCount - 1);
}

void GraphModel::PlaceBand(int band, const EqBandValues& values)
{
    const HandlePosition mid = BandMidHandle(values.frequency, values.gain - 50);
    mids_[Index(band, kBandHandleCount)].position = mid;
    const SideHandles sides = SideHandlesAfterMove(mid, offsets(band));
    lefts_[Index(band, kBandHandleCount)].position = sides.left;
    rights_[Index(band, kBandHandleCount)].position = sides.right;
    emit handlesChanged();
}

void GraphModel::PlaceBandQ(int band, const EqBandValues& values)
{
    const HandlePosition mid = BandMidHandle(values.frequency, values.gain - 50);
    mids_[Index(band, kBandHandleCount)].position = mid;
    // Unlike PlaceBand, the sides come from Q and their new offsets are recorded, so later
    // PlaceBand moves keep this width.
    const SideHandles sides = SideHandlesForQ(mid, values.q);
    SetSides(band, sides, RecordSideOffsets(mid, sides));
}

void GraphModel::PlaceFilter(PassKind kind, int cornerIndex)
{
    const bool high = kind == PassKind::HighPass;
    // The clamped index, not the one passed in, is what cornerIndex() reports afterwards.
    const int index = std::clamp(cornerIndex, 0, CornerIndexMax);
    corners_[high ? 0 : 1] = index;
    const int byte = high ? HighPassCornerByte(index) : LowPassCornerByte(index);
    HandleByCode(high ? HighPassHandleCode : LowPassHandleCode).position = FilterMidHandle(byte);
    emit handlesChanged();
}

void GraphModel::MoveMid(int index, HandlePosition position)
{
    mids_[Index(index, kMidHandleCount)].position = position;
    emit handlesChanged();
}

void GraphModel::SetSides(int band, const SideHandles& sides, SideOffsets offsets)
{
    const std::size_t b = Index(band, kBandHandleCount);
    lefts_[b].position = sides.left;
    rights_[b].position = sides.right;
    offsets_[b] = offsets;
    emit handlesChanged();
}

void GraphModel::ShowSidesOf(int band)
{
    for (int i = 0; i < kBandHandleCount; ++i) {
        // A band of -1, or any number outside 0..10, matches no band, so every side handle is
        // hidden; none is shown at all while the equaliser is bypassed.
        const bool shown = i == band && !eqBypassed_;
        lefts_[Index(i, kBandHandleCount)].visible = shown;
        rights_[Index(i, kBandHandleCount)].visible = shown;
    }
    emit handlesChanged();
}

void GraphModel::ShowAllSides()
{
    for (int i = 0; i < kBandHandleCount; ++i) {
        lefts_[Index(i, kBandHandleCount)].visible = !eqBypassed_;
        rights_[Index(i, kBandHandleCount)].visible = !eqBypassed_;
    }
    emit handlesChanged();
}

void GraphModel::SetEqBypassed(bool bypassed)
{
    eqBypassed_ = bypassed;
    // The loop covers the 11 band handles only, so the filter mids at 11 and 12 keep their
    // visibility. Unbypassing shows the band mids but no side handles; ShowSidesOf or ShowAllSides
    // brings those back.
    for (int i = 0; i < kBandHandleCount; ++i) {
        mids_[Index(i, kMidHandleCount)].visible = !bypassed;
        if (bypassed) {
            lefts_[Index(i, kBandHandleCount)].visible = false;
            rights_[Index(i, kBandHandleCount)].visible = false;
        }
    }
    emit handlesChanged();
}

HandleState& GraphModel::HandleByCode(int code)
{
    // Codes are tested from the right-handle base down, and anything below the left-handle base is
    // taken as a mid handle index.
    if (code >= RightHandleCodeBase)
        return rights_[Index(code - RightHandleCodeBase, kBandHandleCount)];
    if (code >= LeftHandleCodeBase)
        return lefts_[Index(code - LeftHandleCodeBase, kBandHandleCount)];
    return mids_[Index(code, kMidHandleCount)];
}

void GraphModel::SetPicture(int code, HandlePicture picture)
{
    HandleByCode(code).picture = picture;
    emit handlesChanged();
}

void GraphModel::ShowGroup(const GroupParameters& group)
{
    // Only the value 1 counts as bypassed; any other byte shows the equaliser as on.
    eqBypassed_ = group.eqBypass == 1;
    for (int band = 0; band < kBandHandleCount; ++band) {
        EqBandValues values = group.bands[Index(band, kBandHandleCount)];
        if (eqBypassed_)
            Redraw(EqSlotFirst + band, FlatSection());
        else
            Redraw(EqSlotFirst + band, EqBandSection(values.frequency, values.gain - 50, values.q));
        // Handles use a Q of at least 4, while the curve section above keeps the stored Q. With q
        // 2, the section is drawn for 2 but the sides are spread as for 4.
        values.q = std::max<std::uint8_t>(values.q, 4);
        PlaceBandQ(band, values);
    }
    currentBand_ = 0;
    // Bypass visibility is applied after all bands are placed, and then band 0's sides are shown,
    // so a bypassed group ends with no side handles.
    SetEqBypassed(eqBypassed_);
    ShowSidesOf(0);
    for (PassKind kind : {PassKind::HighPass, PassKind::LowPass}) {
        CrossoverValues filter = kind == PassKind::HighPass ? group.highPass : group.lowPass;
        // Out-of-range corner or slope values are replaced by 0 in this copy only; the group
        // itself is not changed.
        if (filter.corner > CornerIndexMax)
            filter.corner = 0;
        if (filter.slope > 3)
            filter.slope = 0;
        PlaceFilter(kind, filter.corner);
        DrawFilter(kind, filter, FilterRedrawCause::SlopeChosen);
    }
}

} // namespace veltra
