/*
 * Paints one handle of the response graph and passes its left-button press, move and release to
 * the pressed, moved and released callbacks. The fill follows the handle's picture: red while
 * dragged, green once released, otherwise blue for filter handles and yellow for band handles. A
 * mid handle is drawn as a diamond, a side handle as a bracket.
 */
#include "app/graph/GraphHandle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace veltra {

namespace {

// filter is true for the codes after the band handles and below kMidHandleCount.
QColor FillOf(HandlePicture picture, bool filter)
{
    switch (picture) {
    case HandlePicture::Dragged:
        return QColor(230, 30, 30);
    case HandlePicture::Released:
        return QColor(40, 210, 60);
    case HandlePicture::Normal:
        break;
    }
    return filter ? QColor(90, 170, 255) : QColor(255, 220, 0);
}

} // namespace

GraphHandle::GraphHandle(Shape shape, int code, QWidget* parent)
    : QWidget(parent), shape_(shape), code_(code)
{
    setCursor(shape == Shape::Mid ? Qt::PointingHandCursor : Qt::SizeHorCursor);
    // The background is translucent, so the graph shows through around the drawn shape.
    setAttribute(Qt::WA_TranslucentBackground);
}

void GraphHandle::setPicture(HandlePicture picture)
{
    // Setting the same picture again causes no repaint.
    if (picture_ == picture)
        return;
    picture_ = picture;
    update();
}

void GraphHandle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1 px white outline falls on pixel centres inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(FillOf(picture_, code_ >= kBandHandleCount && code_ < kMidHandleCount));
    if (shape_ == Shape::Mid) {
        // A diamond: its centre is easy to put on a point of the curve.
        QPainterPath path;
        path.moveTo(r.center().x(), r.top());
        path.lineTo(r.right(), r.center().y());
        path.lineTo(r.center().x(), r.bottom());
        path.lineTo(r.left(), r.center().y());
        path.closeSubpath();
        p.drawPath(path);
        return;
    }
    // A bracket opening towards the band's centre.
    QPainterPath path;
    // For a Left handle the point edge is on the right and the flat edge on the left; for a Right
    // handle it is the reverse.
    const qreal inner = shape_ == Shape::Left ? r.right() : r.left();
    const qreal outer = shape_ == Shape::Left ? r.left() : r.right();
    path.moveTo(inner, r.top());
    path.lineTo(outer, r.top() + r.height() / 4);
    path.lineTo(outer, r.bottom() - r.height() / 4);
    path.lineTo(inner, r.bottom());
    path.closeSubpath();
    p.drawPath(path);
}

void GraphHandle::mousePressEvent(QMouseEvent* event)
{
    // Other buttons go to QWidget. Without a pressed callback a left press does nothing.
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    if (pressed)
        pressed(code_, event->position());
}

void GraphHandle::mouseMoveEvent(QMouseEvent* event)
{
    // During a move, button() is NoButton, so buttons() is checked: only moves made while the left
    // button is held are reported.
    if (!(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    if (moved)
        moved(code_, event->position());
}

void GraphHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    if (released)
        released(code_);
}

} // namespace veltra
