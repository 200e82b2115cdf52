/*
 * Maps each box look to its text and background colours, and each caption state to a colour.
 */
#include "app/widgets/BoxLook.h"

namespace veltra {

namespace output::text {
const QString kToolTip = QStringLiteral("Please type in the number and press Enter.");
} // namespace output::text

QColor BoxTextColour(BoxLook look)
{
    switch (look) {
    case BoxLook::Editable:
        return QColor(255, 255, 0);
    case BoxLook::Editing:
        return QColor(255, 0, 0);
    case BoxLook::Locked:
        return QColor(182, 182, 183);
    case BoxLook::LockedMirror:
        // LockedMirror falls through to the black text colour below.
        break;
    }
    return QColor(0, 0, 0);
}

QColor BoxBackgroundColour(BoxLook look)
{
    // Only the two editable looks get a black background; Locked and LockedMirror are drawn on
    // white.
    return look == BoxLook::Editable || look == BoxLook::Editing ? QColor(0, 0, 0)
                                                                 : QColor(255, 255, 255);
}

QColor CaptionColour(bool active)
{
    return active ? QColor(0, 0, 0) : QColor(182, 182, 183);
}

} // namespace veltra
