#include "app/widgets/ArrowButton.h"

#include "app/widgets/Announcer.h"
#include "app/widgets/ArrowButtonAccessible.h"
#include "app/widgets/FocusRing.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

namespace veltra {

ArrowButton::ArrowButton(Direction direction, QWidget* parent)
    : QWidget(parent), direction_(direction)
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab, but a click leaves the focus where it was (in a box being typed in).
    setFocusPolicy(Qt::TabFocus);
    ExposeAsButton(this);
}

namespace {

bool PressKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Space || event.key() == Qt::Key_Return ||
           event.key() == Qt::Key_Enter;
}

} // namespace

void ArrowButton::click()
{
    if (!isEnabled())
        return;
    setBright(true);
    emit pressed();
    emit dragged();
    Release();
}

void ArrowButton::Release()
{
    setBright(false);
    emit released();
    if (shows_)
        Announce(this, SpokenValue(shows_));
}

QColor ArrowButton::color() const
{
    const QColor grey(160, 160, 160);
    if (isEnabled())
        return bright_ ? QColor(255, 255, 120) : grey;
    // Faded into whatever the arrow sits on, so that it looks less active than the grey one.
    const QColor ground = palette().color(QPalette::Window);
    const auto faded = [](int own, int under) { return (own + 3 * under) / 4; };
    return QColor(faded(grey.red(), ground.red()), faded(grey.green(), ground.green()),
                  faded(grey.blue(), ground.blue()));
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
    // The outline sets an enabled arrow off; a disabled one keeps it faint as well.
    painter.setPen(QPen(color().darker(isEnabled() ? 170 : 115), 1));
    painter.setBrush(color());
    painter.drawPolygon(shape);
    // The arrow is zoomed as a whole: its ring grows with it.
    if (hasFocus())
        DrawFocusRing(painter, rect(), double(width()) / sizeHint().width());
}

void ArrowButton::keyPressEvent(QKeyEvent* event)
{
    if (!PressKey(*event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A held key repeats as press and release pairs: each pair is a step.
    setBright(true);
    emit pressed();
}

void ArrowButton::keyReleaseEvent(QKeyEvent* event)
{
    if (!PressKey(*event) || !bright_) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    emit dragged();
    Release();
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
    Release();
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
