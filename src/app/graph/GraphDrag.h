#pragma once
// Dragging the graph's handles. A drag never changes a value itself: it sets the sliders of the
// band editor and the crossover controls through its DragEdits, whose handlers store, redraw,
// send and put the handles back on their exact grid places. Pointer positions arrive in twips,
// so a handle follows the pointer one to one; snapping and limits are the sliders'.
#include "app/graph/GraphModel.h"
#include "scales/HandleDrag.h"

#include <functional>
#include <string>

namespace veltra {

struct DragEdits
{
    // Mouse-down on a band's mid handle: the band's list row and caption are marked.
    std::function<void(int band)> selectBand;
    std::function<void(int band, int frequencyIndex)> setFrequency;
    std::function<void(int band, int gainStep)> setGain;
    std::function<void(int band, int qIndex)> setQ;
    std::function<void(PassKind kind, int cornerIndex)> setCorner;
};

// A keyboard step of the edited band's handle on a focused graph.
enum class HandleStep
{
    FrequencyDown, // Left
    FrequencyUp,   // Right
    GainDown,      // Down
    GainUp,        // Up
    QDown,         // Page Down: wider
    QUp            // Page Up: narrower
};

class GraphDrag
{
public:
    GraphDrag(GraphModel& model, DragEdits edits);
    void setEdits(DragEdits edits) { edits_ = std::move(edits); }

    // Pointer offsets are inside the handle, in twips.
    void Press(int code, double offsetX, double offsetY);
    void Move(int code, double offsetX, double offsetY);
    void Release(int code);
    // Moves the edited band's handle one frequency index, gain step or Q index, as a drag to
    // that place would: the same rules, the same slider values, the same bytes sent.
    void Step(HandleStep step);

    bool dragging() const { return dragging_; }
    int code() const { return code_; }
    // The read-out label: shown during a drag, at readoutAt (twips), with readoutText.
    bool readoutShown() const { return readoutShown_; }
    GraphPoint readoutAt() const { return readoutAt_; }
    const std::string& readoutText() const { return readoutText_; }

private:
    HandlePosition PositionOf(int code) const;
    // grabY: how far below the handle's top the pointer holds it (0 for a key step).
    void MoveBand(int band, GraphPoint point, HandlePosition place, int grabY);
    void MoveFilter(PassKind kind, GraphPoint point);
    void MoveSide(int band, bool leftSide, GraphPoint point, HandlePosition place);

    GraphModel& model_;
    DragEdits edits_;
    bool dragging_ = false;
    int code_ = -1;
    int grabX_ = 0;
    int grabY_ = 0;
    // Kept from one drag to the next, as the filter stepping expects.
    FilterDragStepper stepper_;
    bool readoutShown_ = false;
    GraphPoint readoutAt_;
    std::string readoutText_ = "F: G:";
};

} // namespace veltra
