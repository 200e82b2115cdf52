/*
 * Paints the label's text from a cached QStaticText. The cache is rebuilt only when the text
 * differs from the cached copy or a font change has marked it stale.
 */
#include "app/widgets/StaticLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace veltra {

void StaticLabel::changeEvent(QEvent* event)
{
    // The base class handles the event first; here only the flag is set, and the layout is redone
    // at the next paint.
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        stale_ = true;
}

void StaticLabel::paintEvent(QPaintEvent*)
{
    if (stale_ || laidOutText_ != text()) {
        laidOutText_ = text();
        laidOut_ = QStaticText(laidOutText_);
        laidOut_.setTextFormat(Qt::PlainText);
        laidOut_.prepare(QTransform(), font());
        stale_ = false;
    }
    QPainter p(this);
    p.setFont(font());
    // A disabled label takes the disabled colour group of its foreground role.
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QRect area = contentsRect();
    const QSizeF size = laidOut_.size();
    // Placed as QLabel places plain text: to the left, centred vertically.
    p.drawStaticText(QPointF(area.left(), area.top() + (area.height() - size.height()) / 2),
                     laidOut_);
}

} // namespace veltra
