#include "app/graph/GraphDrag.h"

#include "scales/Rounding.h"
#include "scales/ValueFormats.h"
#include "scales/ValueTables.h"

#include <algorithm>

namespace veltra {

namespace {

constexpr double ReadoutDrop = 100; // the read-out sits just below the pointer

bool IsSide(int code)
{
    return code >= LeftHandleCodeBase;
}

} // namespace

GraphDrag::GraphDrag(GraphModel& model, DragEdits edits) : model_(model), edits_(std::move(edits))
{
}

HandlePosition GraphDrag::PositionOf(int code) const
{
    if (code >= RightHandleCodeBase)
        return model_.right(code - RightHandleCodeBase).position;
    if (code >= LeftHandleCodeBase)
        return model_.left(code - LeftHandleCodeBase).position;
    return model_.mid(code).position;
}

void GraphDrag::Press(int code, double offsetX, double offsetY)
{
    if (code < kBandHandleCount) {
        model_.setCurrentBand(code);
        model_.ShowSidesOf(code);
        if (edits_.selectBand)
            edits_.selectBand(code);
    } else if (code < kMidHandleCount) {
        // A filter handle marks no band and hides every band's side handles.
        model_.ShowSidesOf(-1);
    }
    readoutShown_ = true;
    model_.SetPicture(code, HandlePicture::Dragged);
    grabX_ = static_cast<int>(RoundHalfEven(offsetX));
    grabY_ = static_cast<int>(RoundHalfEven(offsetY));
    code_ = code;
    dragging_ = true;
}

void GraphDrag::Release(int code)
{
    // Past the end of a slider the handle followed the pointer further than any value: it goes
    // back to the place of the values the band holds.
    if (dragging_ && code == code_ && code < kBandHandleCount)
        model_.ReturnBandToItsValues(code);
    readoutShown_ = false;
    model_.SetPicture(code, HandlePicture::Released);
    dragging_ = false;
}

void GraphDrag::Move(int code, double offsetX, double offsetY)
{
    const HandlePosition handle = PositionOf(code);
    const GraphPoint point = IsSide(code) ? SideHandleDragPoint(handle, offsetX, offsetY)
                                          : MidHandleDragPoint(handle, offsetX, offsetY);
    if (!dragging_ || code != code_ || !DragPointOnGraph(point))
        return;
    const HandlePosition place = DraggedHandlePosition(point, grabX_, grabY_);
    if (code < kBandHandleCount)
        MoveBand(code, point, place, grabY_);
    else if (code == HighPassHandleCode)
        MoveFilter(PassKind::HighPass, point);
    else if (code == LowPassHandleCode)
        MoveFilter(PassKind::LowPass, point);
    else if (code >= RightHandleCodeBase)
        MoveSide(code - RightHandleCodeBase, false, point, place);
    else
        MoveSide(code - LeftHandleCodeBase, true, point, place);
}

void GraphDrag::Step(HandleStep step)
{
    const int band = model_.currentBand();
    if (dragging_ || band < 0 || band >= kBandHandleCount || !model_.mid(band).visible)
        return;
    const HandlePosition mid = model_.mid(band).position;
    int index = static_cast<int>(RoundHalfAway(HandleIndexForLeft(mid.left)));
    int gain = 150 - static_cast<int>(RoundHalfAway(mid.top / HandleTwipsPerGainStep));
    int q = model_.placedQ(band);
    switch (step) {
    case HandleStep::FrequencyDown:
    case HandleStep::FrequencyUp:
        index += step == HandleStep::FrequencyUp ? 1 : -1;
        break;
    case HandleStep::GainDown:
    case HandleStep::GainUp:
        gain += step == HandleStep::GainUp ? 1 : -1;
        break;
    case HandleStep::QDown:
    case HandleStep::QUp: {
        // The right side handle taken to where that Q puts it (10 twips a step); its drag
        // limits keep Q within 4..100.
        q += step == HandleStep::QUp ? 1 : -1;
        const HandlePosition right = SideHandlesForQ(mid, q).right;
        MoveSide(band, false, {right.left, mid.top}, right);
        return;
    }
    }
    // The mid handle taken to the grid place of the new values, the pointer on its corner;
    // kept within the sliders' ranges, so that a handle never stands where no value is.
    const HandlePosition place =
        BandMidHandle(std::clamp(index, EqFrequencyIndexMin, EqFrequencyIndexMax),
                      std::clamp(gain, EqGainStepMin, EqGainStepMax));
    const GraphPoint point{place.left, place.top};
    // A key step has no pointer: no grab offset of an earlier press may shift it.
    if (DragPointOnGraph(point))
        MoveBand(band, point, DraggedHandlePosition(point, 0, 0), 0);
}

void GraphDrag::MoveBand(int band, GraphPoint point, HandlePosition place, int grabY)
{
    readoutAt_ = {point.x, point.y + ReadoutDrop};
    model_.MoveMid(band, place);
    model_.SetSides(band, SideHandlesAfterMove(place, model_.offsets(band)), model_.offsets(band));
    model_.setCurrentBand(band);
    // The gain from the pointer's height less where it grabbed the handle, as the frequency is
    // taken from the handle's left: a move sideways keeps the gain.
    const BandDragSliders s = BandSlidersForDrag(place.left, point.y - grabY);
    readoutText_ = BandDragReadout(s.frequencyIndex, s.gainStep);
    if (edits_.setFrequency)
        edits_.setFrequency(band, s.frequencyIndex);
    if (edits_.setGain)
        edits_.setGain(band, s.gainStep);
}

void GraphDrag::MoveFilter(PassKind kind, GraphPoint point)
{
    readoutAt_ = {point.x, point.y + ReadoutDrop};
    const int code = kind == PassKind::HighPass ? HighPassHandleCode : LowPassHandleCode;
    const auto next =
        stepper_.Step(point, model_.mid(code).position.left, model_.cornerIndex(kind));
    if (!next)
        return;
    if (edits_.setCorner)
        edits_.setCorner(kind, *next);
    readoutText_ = FilterDragReadout(kind, model_.cornerIndex(kind));
}

void GraphDrag::MoveSide(int band, bool leftSide, GraphPoint point, HandlePosition place)
{
    const HandlePosition mid = model_.mid(band).position;
    const SideDragResult r =
        leftSide ? DragLeftSideHandle(mid, place.left) : DragRightSideHandle(mid, place.left);
    model_.SetSides(band, r.sides, r.offsets);
    readoutAt_ = {point.x, mid.top + ReadoutDrop};
    model_.setCurrentBand(band);
    readoutText_ = EqQDragText(r.qIndex);
    if (edits_.setQ)
        edits_.setQ(band, r.qIndex);
}

} // namespace veltra
