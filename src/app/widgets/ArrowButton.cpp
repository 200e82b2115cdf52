#include "app/widgets/ArrowButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

namespace veltra {

ArrowButton::ArrowButton(Direction direction, QWidget* parent)
    : QWidget(parent), direction_(direction)
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

QColor ArrowButton::color() const
{
    if (!isEnabled())
        return QColor(90, 90, 90);
    return bright_ ? QColor(255, 255, 120) : QColor(160, 160, 160);
}

void ArrowButton::setBright(bool bright)
{
    if (bright_ == bright)
        return;
    bright_ = bright;
    update();
}

void ArrowButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
    QPolygonF shape;
    switch (direction_) {
    case Direction::Left:
        shape << QPointF(r.left(), r.center().y()) << r.topRight() << r.bottomRight();
        break;
    case Direction::Right:
        shape << r.topLeft() << QPointF(r.right(), r.center().y()) << r.bottomLeft();
        break;
    case Direction::Up:
        shape << QPointF(r.center().x(), r.top()) << r.bottomRight() << r.bottomLeft();
        break;
    case Direction::Down:
        shape << r.topLeft() << r.topRight() << QPointF(r.center().x(), r.bottom());
        break;
    }
    painter.setPen(QPen(color().darker(170), 1));
    painter.setBrush(color());
    painter.drawPolygon(shape);
}

void ArrowButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setBright(true);
    emit pressed();
}

void ArrowButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setBright(false);
    emit released();
}

void ArrowButton::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        emit dragged();
}

void ArrowButton::changeEvent(QEvent* event)
{
    // A transfer may disable the arrow while the button is held: it must not
    // stay bright.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        setBright(false);
    QWidget::changeEvent(event);
}

void ArrowButton::hideEvent(QHideEvent* event)
{
    setBright(false);
    QWidget::hideEvent(event);
}

} // namespace veltra
