/*
 * Draws a two-band focus ring just inside a control's rectangle, with the band widths following
 * the zoom.
 */
#include "app/widgets/FocusRing.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace veltra {

int FocusRingWidth(double zoom)
{
    // Twice the zoom, rounded, but never under 2: zoom 1.0 gives 2 px, 1.3 gives 3 and 2.0 gives
    // 4.
    return std::max(2, int(std::lround(2 * zoom)));
}

void DrawFocusRing(QPainter& painter, const QRect& rect, double zoom)
{
    const int outer = FocusRingWidth(zoom);
    // The white band is half the outer band and at least 1: outer 2 or 3 gives 1, outer 4 gives 2.
    const int inner = std::max(1, outer / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Four strips along the inside of r; bottom() and right() name the last pixel row and column,
    // hence the +1.
    const auto ring = [&](const QRect& r, int width, const QColor& colour) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), width), colour);
        painter.fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), colour);
        painter.fillRect(QRect(r.left(), r.top(), width, r.height()), colour);
        painter.fillRect(QRect(r.right() - width + 1, r.top(), width, r.height()), colour);
    };
    ring(rect, outer, QColor(0, 60, 170));
    ring(rect.adjusted(outer, outer, -outer, -outer), inner, Qt::white);
    painter.restore();
}

} // namespace veltra
