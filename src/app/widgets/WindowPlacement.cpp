#include "app/widgets/WindowPlacement.h"

#include <algorithm>

namespace veltra {

namespace {

// Moves `at` so that a window of `size` lies on `room`; one larger than the room keeps its
// top-left corner on it.
QPoint KeepOn(QPoint at, const QSize& size, const QRect& room)
{
    at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - size.width())));
    at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - size.height())));
    return at;
}

qint64 Covered(const QRect& window, const QRect& anchor)
{
    const QRect both = window.intersected(anchor);
    return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}

} // namespace

QPoint PlaceBeside(const QRect& anchor, const QSize& size, const QRect& room)
{
    // The sides first; the screen's corners are where a window that fits no side may cover
    // least. Of equal places the earlier wins.
    const QPoint places[] = {
        {anchor.right() + 1, anchor.top()},
        {anchor.left() - size.width(), anchor.top()},
        {anchor.left(), anchor.bottom() + 1},
        {anchor.left(), anchor.top() - size.height()},
        {room.right() + 1 - size.width(), room.bottom() + 1 - size.height()},
        {room.left(), room.bottom() + 1 - size.height()},
        {room.right() + 1 - size.width(), room.top()},
        room.topLeft(),
    };
    QPoint best;
    qint64 bestCovered = -1;
    for (const QPoint& place : places) {
        const QPoint at = KeepOn(place, size, room);
        const qint64 covered = Covered(QRect(at, size), anchor);
        if (bestCovered < 0 || covered < bestCovered) {
            best = at;
            bestCovered = covered;
        }
    }
    return best;
}

} // namespace veltra
