#pragma once
// Where a secondary window opens, so that it does not hide the window it serves.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace veltra {

// The top-left corner for a window of `size` next to `anchor` on a screen whose usable
// part is `room`: beside it (right, left, below, above, in that order) where the screen
// has room for the whole window; else the place on the screen (a side moved onto it, or a
// corner) that covers `anchor` least.
QPoint PlaceBeside(const QRect& anchor, const QSize& size, const QRect& room);

} // namespace veltra
