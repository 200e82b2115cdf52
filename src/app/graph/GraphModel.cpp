/*
 * Holds the state the graph draws: the positions, visibility and pictures of the handles, the
 * placed position and Q of each band, the side offsets, the filter corners and the curve segments.
 * Each change emits handlesChanged or curveChanged. BandChanged rebuilds a band's side handles
 * from Q when Q has changed; otherwise the sides keep their recorded offsets from the mid handle.
 * ReturnBandToItsValues moves a dragged band back to its placed grid position. ShowGroup loads a
 * whole group's bands, bypass and corners.
 */
#include "app/graph/GraphModel.h"

#include "device/ValueCodec.h"
#include "scales/HandleDrag.h"
#include "scales/ValueConversions.h"
#include "scales/ValueTables.h"

#include <algorithm>

namespace veltra {

GraphModel::GraphModel(QObject* parent) : QObject(parent)
{
    // Starts with a flat curve and only the first band's side handles visible.
    segments_ = ResponseSegments(ResponseSlots{});
    for (int i = 0; i < kBandHandleCount; ++i) {
        lefts_[Index(i, kBandHandleCount)].visible = i == 0;
        rights_[Index(i, kBandHandleCount)].visible = i == 0;
    }
}

std::size_t GraphModel::Index(int i, int count)
{
    // Clamps the index into the array. For example, with count 11, -1 becomes 0 and 20 becomes 10.
    return static_cast<std::size_t>(std::clamp(i, 0, count - 1));
}

void GraphModel::SetSections(const ResponseSlots& sections)
{
    segments_ = ResponseSegments(sections);
    emit curveChanged();
}

void GraphModel::PlaceBand(int band, const EqBandValues& values)
{
    // The grid place of the values is kept in placedMid_; ReturnBandToItsValues brings the mid
    // handle back to it after a drag.
    placedMid_[Index(band, kBandHandleCount)] =
        BandMidHandle(values.frequency, codec::GainStep(values.gain));
    ReturnBandToItsValues(band);
}

void GraphModel::ReturnBandToItsValues(int band)
{
    const HandlePosition mid = placedMid_[Index(band, kBandHandleCount)];
    mids_[Index(band, kBandHandleCount)].position = mid;
    // The sides keep the offsets last recorded for the band, so the band's width moves with its
    // mid handle.
    const SideHandles sides = SideHandlesAfterMove(mid, offsets(band));
    lefts_[Index(band, kBandHandleCount)].position = sides.left;
    rights_[Index(band, kBandHandleCount)].position = sides.right;
    emit handlesChanged();
}

void GraphModel::PlaceBandQ(int band, const EqBandValues& values)
{
    const HandlePosition mid = BandMidHandle(values.frequency, codec::GainStep(values.gain));
    placedMid_[Index(band, kBandHandleCount)] = mid;
    mids_[Index(band, kBandHandleCount)].position = mid;
    const SideHandles sides = SideHandlesForQ(mid, values.q);
    placedQ_[Index(band, kBandHandleCount)] = values.q;
    // New offsets are recorded from the sides that Q produces, and later moves keep them.
    SetSides(band, sides, RecordSideOffsets(mid, sides));
}

void GraphModel::BandChanged(int band, const EqBandValues& values)
{
    // Only a Q that differs from the last placed one rebuilds the sides from Q.
    if (values.q != placedQ_[Index(band, kBandHandleCount)])
        PlaceBandQ(band, values);
    else
        PlaceBand(band, values);
}

void GraphModel::PlaceFilter(PassKind kind, int cornerIndex)
{
    const bool high = kind == PassKind::HighPass;
    // For example, an index above CornerIndexMax is placed at CornerIndexMax.
    const int index = std::clamp(cornerIndex, 0, CornerIndexMax);
    // corners_[0] holds the high-pass corner and corners_[1] the low-pass corner.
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
        // Only the given band's sides are shown, and only when not bypassed; -1 hides every band's
        // sides.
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
    for (int i = 0; i < kBandHandleCount; ++i) {
        mids_[Index(i, kMidHandleCount)].visible = !bypassed;
        // Bypass hides the mid and side handles. Switching it off shows the mids again, but the
        // sides stay hidden until ShowSidesOf or ShowAllSides runs.
        if (bypassed) {
            lefts_[Index(i, kBandHandleCount)].visible = false;
            rights_[Index(i, kBandHandleCount)].visible = false;
        }
    }
    emit handlesChanged();
}

HandleState& GraphModel::HandleByCode(int code)
{
    // Codes from RightHandleCodeBase up are right sides, codes from LeftHandleCodeBase up are left
    // sides, and lower codes are mid handles.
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
    for (int band = 0; band < kBandHandleCount; ++band) {
        EqBandValues values = group.bands[Index(band, kBandHandleCount)];
        // A stored Q below 4 is placed as 4.
        values.q = std::max<std::uint8_t>(values.q, 4);
        PlaceBandQ(band, values);
    }
    currentBand_ = 0;
    // Only the value 1 counts as bypassed.
    SetEqBypassed(group.eqBypass == 1);
    ShowSidesOf(0);
    // A stored corner outside the table is shown as 0, as the filter controls load it.
    const auto corner = [](const CrossoverValues& f) {
        return f.corner > CornerIndexMax ? 0 : f.corner;
    };
    PlaceFilter(PassKind::HighPass, corner(group.highPass));
    PlaceFilter(PassKind::LowPass, corner(group.lowPass));
}

} // namespace veltra
