/*
 * Keeps the high-pass and low-pass filter state for the selected group and sends every change down
 * one path. That path updates the in-memory FilterState, emits changed, writes the group's
 * CrossoverValues record, emits filterChanged, redraws that filter's part of the ResponseState
 * curve and hands the field to the editor. SetCorner, ChooseSlope and SetActive all keep that
 * order. When Record finds no group they stop right after changed, so the panel still re-renders.
 * LoadFromImage feeds a group's stored records back through the same setters, while ShowLamps only
 * relights the On lamps.
 */
#include "app/equaliser/CrossoverController.h"

#include "app/equaliser/ResponseState.h"
#include "scales/FilterCurve.h"
#include "scales/ValueFormats.h"
#include "scales/ValueTables.h"
#include "session/AppContext.h"
#include "session/ChannelSelection.h"

#include <algorithm>

namespace veltra {

namespace {

// Arrow indices shared with the panel's MainLeft/MainRight object names; ArrowReleased ignores any
// other index.
constexpr int kHighPassArrow = 31;
constexpr int kLowPassArrow = 30;
// Highest slope index; slopes run 0..3, one per entry in the panel's list.
constexpr int kSlopeMax = 3;

// Selects the editor field that StoreAndSend passes for this filter.
ChannelField FieldOf(PassKind kind)
{
    return kind == PassKind::HighPass ? ChannelField::HighPass : ChannelField::LowPass;
}

} // namespace

CrossoverController::CrossoverController(AppContext& ctx, ResponseState& response, QObject* parent)
    : QObject(parent), ctx_(ctx), response_(response)
{
}

int CrossoverController::CurrentGroup() const
{
    return SelectedGroup(ctx_.image());
}

QString CrossoverController::caption(PassKind kind) const
{
    const int index = corner(kind);
    return QString::fromStdString(kind == PassKind::HighPass ? HighPassCaption(index)
                                                             : LowPassCaption(index));
}

CrossoverValues* CrossoverController::Record(PassKind kind)
{
    GroupParameters* values = GroupValues(ctx_.image(), CurrentGroup());
    if (!values)
        return nullptr;
    // Points into the image's decoded group parameters, so writes through it change what the
    // editor later stores.
    return kind == PassKind::HighPass ? &values->highPass : &values->lowPass;
}

void CrossoverController::SetCorner(PassKind kind, int index)
{
    index = std::clamp(index, 0, CornerIndexMax);
    FilterState& filter = state(kind);
    // The same nonzero index is a no-op, but index 0 always reruns the handler. A load that sets
    // corner 0 therefore still writes, draws and sends. Out-of-range input is clamped first, so an
    // index of -5 becomes 0.
    if (index == filter.corner && index != 0)
        return;
    filter.corner = index;
    CornerChanged(kind);
}

void CrossoverController::StepCorner(PassKind kind, int delta)
{
    const int next = corner(kind) + delta;
    // Unlike SetCorner, a step past either end is dropped rather than clamped. At index 0 with
    // delta -1, next is -1 and nothing runs, so the bottom end never triggers the index-0 rerun.
    if (delta != 0 && next >= 0 && next <= CornerIndexMax)
        SetCorner(kind, next);
}

void CrossoverController::ArrowReleased(int index, ArrowSide side)
{
    // Any side other than Right steps down.
    const int delta = side == ArrowSide::Right ? 1 : -1;
    if (index == kHighPassArrow)
        StepCorner(PassKind::HighPass, delta);
    else if (index == kLowPassArrow)
        StepCorner(PassKind::LowPass, delta);
}

void CrossoverController::CornerChanged(PassKind kind)
{
    // Emitted before the record check so the slider and caption update even when no group is
    // selected.
    emit changed();
    CrossoverValues* record = Record(kind);
    if (!record)
        return;
    record->corner = std::uint8_t(corner(kind));
    emit filterChanged(kind);
    // The cause travels as an int and Draw converts it back to FilterRedrawCause.
    Draw(kind, int(FilterRedrawCause::CornerChanged));
    StoreAndSend(kind);
}

void CrossoverController::ChooseSlope(PassKind kind, int slope)
{
    // There is no same-value check here, so every call writes, draws and sends; LoadFromImage does
    // its own comparison before calling.
    slope = std::clamp(slope, 0, kSlopeMax);
    state(kind).slope = slope;
    emit changed();
    CrossoverValues* record = Record(kind);
    if (!record)
        return;
    record->slope = std::uint8_t(slope);
    emit filterChanged(kind);
    Draw(kind, int(FilterRedrawCause::SlopeChosen));
    StoreAndSend(kind);
}

void CrossoverController::On(PassKind kind)
{
    // The lamp is lit and shown even when SetActive then finds the filter already on and returns
    // without drawing or sending.
    state(kind).onLit = true;
    emit changed();
    SetActive(kind, true);
}

void CrossoverController::Bypass(PassKind kind)
{
    state(kind).onLit = false;
    emit changed();
    SetActive(kind, false);
}

void CrossoverController::SetActive(PassKind kind, bool on)
{
    FilterState& filter = state(kind);
    // active starts empty, so the first call proceeds whichever way it is set; after that only a
    // real change goes on.
    if (filter.active == on)
        return;
    filter.active = on;
    emit changed();
    CrossoverValues* record = Record(kind);
    if (!record)
        return;
    // 0 marks the filter active and 1 bypassed; LoadFromImage treats any byte other than 1 as on.
    record->bypass = on ? 0 : 1;
    emit filterChanged(kind);
    Draw(kind, int(FilterRedrawCause::SwitchedOn));
    StoreAndSend(kind);
}

void CrossoverController::Draw(PassKind kind, int cause)
{
    const CrossoverValues* record = Record(kind);
    if (!record)
        return;
    // A bypassed filter's plan flattens all four of its slots.
    const FilterCurvePlan plan = PlanFilterCurve(kind, record->slope, record->corner,
                                                 record->bypassed(), FilterRedrawCause(cause));
    ApplyFilterCurve(response_.sections(), kind, plan);
    response_.Redraw();
}

void CrossoverController::StoreAndSend(PassKind kind)
{
    ctx_.editor().Edit(FieldOf(kind), CurrentGroup());
}

void CrossoverController::LoadFromImage(int group)
{
    auto& groups = ctx_.image().parameters().groups;
    // An out-of-range group is ignored and leaves both filters as they were.
    if (group < 0 || group >= int(groups.size()))
        return;
    for (PassKind kind : {PassKind::HighPass, PassKind::LowPass}) {
        CrossoverValues& record = kind == PassKind::HighPass ? groups[std::size_t(group)].highPass
                                                             : groups[std::size_t(group)].lowPass;
        // Erased flash reads 255: such a corner or slope is taken as the first entry.
        if (record.corner > CornerIndexMax)
            record.corner = 0;
        if (record.slope > kSlopeMax)
            record.slope = 0;
        // Read into locals before any setter runs, because each setter writes the current group's
        // record through Record.
        const int cornerIndex = record.corner;
        const bool on = record.bypass != 1;
        const int slopeIndex = record.slope;
        SetCorner(kind, cornerIndex);
        SetActive(kind, on);
        // slope is empty before the first load, so the comparison fails and ChooseSlope runs once;
        // later it runs only on a real change.
        if (state(kind).slope != slopeIndex)
            ChooseSlope(kind, slopeIndex);
    }
}

void CrossoverController::ShowLamps(int group)
{
    const GroupParameters* values = GroupValues(ctx_.image(), group);
    if (!values)
        return;
    // Only the lamps change: active, the records and the curve are left alone, so nothing is drawn
    // or sent.
    state(PassKind::HighPass).onLit = !values->highPass.bypassed();
    state(PassKind::LowPass).onLit = !values->lowPass.bypassed();
    emit changed();
}

} // namespace veltra
