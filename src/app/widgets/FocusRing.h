#pragma once
// The focus mark of buttons, arrows and sliders: a dark blue ring along the control's edge
// with a white line inside it, so that it reads on light and dark grounds alike; 2 px at
// 100 % and as much more as the zoom makes the control larger.
#include <QRect>

class QPainter;

namespace veltra {

int FocusRingWidth(double zoom);
void DrawFocusRing(QPainter& painter, const QRect& rect, double zoom);

} // namespace veltra
