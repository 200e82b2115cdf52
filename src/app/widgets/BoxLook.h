#pragma once
// The looks of a typed-entry box and of its caption, shared by every panel with
// value boxes.
#include <QColor>
#include <QString>

namespace veltra {

// How a box is drawn.
enum class BoxLook
{
    Editable,     // yellow on black
    Editing,      // red on black: typed, not yet confirmed
    Locked,       // grey (182, 182, 183) on white
    LockedMirror, // black on white: CH2's delay/phase showing CH1's value in CH1+CH2
};
QColor BoxTextColour(BoxLook look);
QColor BoxBackgroundColour(BoxLook look);
// Captions: black when their value can be edited, grey otherwise.
QColor CaptionColour(bool active);

namespace output::text {
// The tool tip of every typed-entry box.
extern const QString kToolTip;
} // namespace output::text

} // namespace veltra
