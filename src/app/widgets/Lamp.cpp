/*
 * A fixed 14 px round lamp whose fill colour and accessible name both follow its lit state. setLit
 * and setSpoken each re-run Name, so the name always matches the current state.
 */
#include "app/widgets/Lamp.h"

#include <QPainter>

namespace veltra {

Lamp::Lamp(QWidget* parent) : QWidget(parent)
{
    setFixedSize(14, 14);
}

void Lamp::setLit(bool lit)
{
    // An unchanged state neither renames nor repaints the lamp.
    if (lit_ == lit)
        return;
    lit_ = lit;
    Name();
    update();
}

void Lamp::setSpoken(const QString& whenLit, const QString& whenDark)
{
    whenLit_ = whenLit;
    whenDark_ = whenDark;
    Name();
}

void Lamp::Name()
{
    setAccessibleName(lit_ ? whenLit_ : whenDark_);
}

QColor Lamp::color() const
{
    return lit_ ? QColor(255, 0, 0) : QColor(100, 0, 0);
}

void Lamp::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color());
    painter.setPen(QColor(40, 40, 40));
    // Inset by one pixel so the outline pen stays inside the widget.
    painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
}

} // namespace veltra
