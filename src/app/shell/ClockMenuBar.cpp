#include "app/shell/ClockMenuBar.h"

#include <QActionEvent>

namespace veltra {

ClockMenuBar::ClockMenuBar(QWidget* parent) : QMenuBar(parent) {}

void ClockMenuBar::addClock(QAction* clock)
{
    clock_ = clock;
    Measure(clock->text());
    addAction(clock);
}

void ClockMenuBar::Measure(const QString& text)
{
    clockText_ = text;
    clockWidth_ = fontMetrics().size(Qt::TextShowMnemonic, text).width();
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
    if (onlyDigitsDiffer) {
        if (evenDigits_ < 0)
            evenDigits_ = DigitsShareOneAdvance() ? 1 : 0;
        if (evenDigits_ == 1) {
            clockText_ = text;
            return true;
        }
    }
    const int before = clockWidth_;
    Measure(text);
    return clockWidth_ == before;
}

void ClockMenuBar::actionEvent(QActionEvent* event)
{
    // Only a new text: any other change of the item (shown, enabled) is laid out as usual.
    if (clock_ && event->action() == clock_ && clock_->text() != clockText_) {
        if (event->type() != QEvent::ActionChanged || isNativeMenuBar())
            Measure(clock_->text());
        else if (KeepsTheWidth(clock_->text())) { // takes the text, measured or not
            update(actionGeometry(clock_));
            return;
        }
    }
    QMenuBar::actionEvent(event);
}

void ClockMenuBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange && clock_) {
        evenDigits_ = -1;
        Measure(clockText_);
    }
    QMenuBar::changeEvent(event);
}

} // namespace veltra
