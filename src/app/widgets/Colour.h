#pragma once
// Sets one colour of a widget's palette, leaving the widget alone when it already has it:
// a new palette repaints the widget.
#include <QPalette>
#include <QWidget>

namespace veltra {

inline void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    if (palette.color(role) == colour)
        return;
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace veltra
