#include "app/shell/ClockMenuBar.h"

#include <QActionEvent>
#include <algorithm>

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
    prefixAdvances_.clear();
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

bool ClockMenuBar::OnlyEvenDigitsChange(const QString& text)
{
    if (text.size() != clockText_.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != clockText_[i] && !(text[i].isDigit() && clockText_[i].isDigit()))
            return false;
    }
    if (evenDigits_ < 0)
        evenDigits_ = DigitsShareOneAdvance() ? 1 : 0;
    return evenDigits_ == 1;
}

bool ClockMenuBar::KeepsTheWidth(const QString& text)
{
    const int before = clockWidth_;
    Measure(text);
    return clockWidth_ == before;
}

int ClockMenuBar::PrefixAdvance(const QString& text, qsizetype length)
{
    const auto known = prefixAdvances_.constFind(length);
    if (known != prefixAdvances_.cend())
        return *known;
    const int advance = fontMetrics().horizontalAdvance(text.left(length));
    prefixAdvances_.insert(length, advance);
    return advance;
}

QRect ClockMenuBar::ChangedPlace(const QString& before, const QString& after)
{
    const QRect item = actionGeometry(clock_);
    // Measuring a part in place needs plain text laid out left to right.
    if (layoutDirection() != Qt::LeftToRight || after.contains(QLatin1Char('&')))
        return item;
    qsizetype first = 0;
    while (before[first] == after[first])
        ++first;
    qsizetype end = after.size();
    while (before[end - 1] == after[end - 1])
        --end;
    // The style draws the text somewhere within the item: its left edge lies between the
    // item's and the room the item has beyond the text. A digit's advance on either side
    // holds what glyphs draw beyond their own advance, and any rounding.
    const int room = std::max(0, item.width() - clockWidth_);
    const int margin = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const QRect place(
        QPoint(item.left() + PrefixAdvance(after, first) - margin, item.top()),
        QPoint(item.left() + room + PrefixAdvance(after, end) + margin, item.bottom()));
    return place & item;
}

void ClockMenuBar::actionEvent(QActionEvent* event)
{
    // Only a new text: any other change of the item (shown, enabled) is laid out as usual.
    if (clock_ && event->action() == clock_ && clock_->text() != clockText_) {
        const QString text = clock_->text();
        if (event->type() != QEvent::ActionChanged || isNativeMenuBar()) {
            Measure(text);
        } else if (OnlyEvenDigitsChange(text)) {
            update(ChangedPlace(clockText_, text));
            clockText_ = text;
            return;
        } else if (KeepsTheWidth(text)) { // takes the text and measures it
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
