#include "app/shell/ClockMenuBar.h"

#include <QActionEvent>

namespace veltra {

ClockMenuBar::ClockMenuBar(QWidget* parent) : QMenuBar(parent) {}

void ClockMenuBar::addClock(QAction* clock)
{
    clock_ = clock;
    clockText_ = clock->text();
    clockWidth_ = fontMetrics().size(Qt::TextShowMnemonic, clockText_).width();
    addAction(clock);
}

bool ClockMenuBar::DigitsShareOneAdvance() const
{
    const QFontMetrics metrics = fontMetrics();
    const int zero = metrics.horizontalAdvance(QLatin1Char('0'));
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) != zero)
            return false;
    }
    return true;
}

bool ClockMenuBar::KeepsTheWidth(const QString& text)
{
    bool onlyDigitsDiffer = text.size() == clockText_.size();
    for (qsizetype i = 0; onlyDigitsDiffer && i < text.size(); ++i) {
        if (text[i] != clockText_[i])
            onlyDigitsDiffer = text[i].isDigit() && clockText_[i].isDigit();
    }
    clockText_ = text;
    if (onlyDigitsDiffer) {
        if (evenDigits_ < 0)
            evenDigits_ = DigitsShareOneAdvance() ? 1 : 0;
        if (evenDigits_ == 1)
            return true;
    }
    const int width = fontMetrics().size(Qt::TextShowMnemonic, text).width();
    const bool same = width == clockWidth_;
    clockWidth_ = width;
    return same;
}

void ClockMenuBar::actionEvent(QActionEvent* event)
{
    // Only a new text: any other change of the item (shown, enabled) is laid out as usual.
    if (clock_ && event->type() == QEvent::ActionChanged && event->action() == clock_ &&
        !isNativeMenuBar() && clock_->text() != clockText_ && KeepsTheWidth(clock_->text())) {
        update(actionGeometry(clock_));
        return;
    }
    if (clock_ && event->action() == clock_ && clock_->text() != clockText_) {
        clockText_ = clock_->text();
        clockWidth_ = fontMetrics().size(Qt::TextShowMnemonic, clockText_).width();
    }
    QMenuBar::actionEvent(event);
}

void ClockMenuBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange && clock_) {
        evenDigits_ = -1;
        clockWidth_ = fontMetrics().size(Qt::TextShowMnemonic, clockText_).width();
    }
    QMenuBar::changeEvent(event);
}

} // namespace veltra
