#include "app/shell/ClockMenuBar.h"

#include <QActionEvent>

namespace veltra {

ClockMenuBar::ClockMenuBar(QWidget* parent) : QMenuBar(parent) {}

void ClockMenuBar::addClock(QAction* clock)
{
    clock_ = clock;
    clockWidth_ = TextWidth();
    addAction(clock);
}

int ClockMenuBar::TextWidth() const
{
    return fontMetrics().size(Qt::TextShowMnemonic, clock_->text()).width();
}

void ClockMenuBar::actionEvent(QActionEvent* event)
{
    if (clock_ && event->type() == QEvent::ActionChanged && event->action() == clock_ &&
        !isNativeMenuBar()) {
        const int width = TextWidth();
        if (width == clockWidth_) {
            update(actionGeometry(clock_));
            return;
        }
        clockWidth_ = width;
    }
    QMenuBar::actionEvent(event);
}

} // namespace veltra
