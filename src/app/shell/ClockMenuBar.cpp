/*
 * A menu bar that remembers one clock action's text and its rendered width, so a new text of equal
 * width is repainted in place instead of laid out again.
 */
#include "app/shell/ClockMenuBar.h"

#include <QActionEvent>

namespace veltra {

ClockMenuBar::ClockMenuBar(QWidget* parent) : QMenuBar(parent) {}

void ClockMenuBar::addClock(QAction* clock)
{
    // Text and width are recorded before addAction, so the ActionAdded event sees unchanged text
    // and takes the normal layout path.
    clock_ = clock;
    clockText_ = clock->text();
    clockWidth_ = TextWidth(clockText_);
    addAction(clock);
}

int ClockMenuBar::TextWidth(const QString& text) const
{
    return fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

void ClockMenuBar::actionEvent(QActionEvent* event)
{
    // Only a new text: any other change of the item (shown, enabled) is laid out as usual.
    if (clock_ && event->action() == clock_ && clock_->text() != clockText_) {
        clockText_ = clock_->text();
        const int width = TextWidth(clockText_);
        const bool sameWidth = width == clockWidth_;
        clockWidth_ = width;
        // A native bar is drawn by the platform, so it always gets the base handling.
        if (sameWidth && event->type() == QEvent::ActionChanged && !isNativeMenuBar()) {
            update(actionGeometry(clock_));
            return;
        }
    }
    QMenuBar::actionEvent(event);
}

void ClockMenuBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange && clock_)
        clockWidth_ = TextWidth(clockText_);
    QMenuBar::changeEvent(event);
}

} // namespace veltra
