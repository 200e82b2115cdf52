#include "app/shell/ClockMenuBar.h"

#include "app/shell/TextDrawingRecorder.h"

#include <QActionEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionMenuItem>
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
    ForgetGlyphs();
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
        if (text[i] != clockText_[i] && !(IsAsciiDigit(text[i]) && IsAsciiDigit(clockText_[i])))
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
            if (glyphState_ == Glyphs::Unknown)
                PrepareGlyphs();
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
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::LayoutDirectionChange)
        ForgetGlyphs();
    QMenuBar::changeEvent(event);
}

void ClockMenuBar::paintEvent(QPaintEvent* event)
{
    drewFromGlyphs_ = PaintClockFromGlyphs(*event);
    if (!drewFromGlyphs_)
        QMenuBar::paintEvent(event);
}

QStyleOptionMenuItem ClockMenuBar::ClockOption() const
{
    QStyleOptionMenuItem option;
    initStyleOption(&option, clock_);
    option.rect = actionGeometry(clock_);
    return option;
}

ClockMenuBar::Look ClockMenuBar::LookOf(const QStyleOptionMenuItem& option) const
{
    Look look;
    look.size = option.rect.size();
    look.pixelRatio = devicePixelRatio();
    look.dpi = logicalDpiY();
    look.state = option.state;
    look.palette = option.palette.cacheKey();
    look.group = option.palette.currentColorGroup();
    return look;
}

void ClockMenuBar::ForgetGlyphs()
{
    glyphs_.reset();
    glyphState_ = Glyphs::Unknown;
}

void ClockMenuBar::PrepareGlyphs()
{
    ForgetGlyphs();
    const QStyleOptionMenuItem option = ClockOption();
    if (option.rect.isEmpty())
        return; // not laid out yet: asked again at the next tick
    glyphState_ = Glyphs::Unusable;
    if (layoutDirection() != Qt::LeftToRight || option.text != clockText_)
        return;
    // Where and how the style draws the text: it must draw it once, in one font and
    // pen, on one baseline.
    TextDrawingRecorder recorder(*this);
    {
        QPainter painter(&recorder);
        StartAsOnTheBar(painter);
        DrawClockItem(painter, option, false);
    }
    const QList<TextDrawingRecorder::Piece>& pieces = recorder.pieces();
    if (pieces.isEmpty())
        return;
    const TextDrawingRecorder::Piece& first = pieces.front();
    QString drawn;
    for (const TextDrawingRecorder::Piece& piece : pieces) {
        if (piece.pen != first.pen || piece.font != first.font ||
            piece.transform != first.transform || piece.baseline.y() != first.baseline.y())
            return;
        drawn += piece.text;
    }
    if (drawn != clockText_ || first.transform.type() > QTransform::TxTranslate)
        return;
    SwappableDigitsText glyphs(clockText_, first.font, this);
    if (!glyphs.valid())
        return;
    glyphOrigin_ = first.transform.map(first.baseline) - QPointF(0, glyphs.ascent()) -
                   QPointF(option.rect.topLeft());
    glyphPen_ = first.pen;
    glyphLook_ = LookOf(option);
    glyphs_.emplace(std::move(glyphs));
    glyphState_ = Glyphs::Kept;
    // The same pixels, or the style keeps drawing the text.
    if (ClockItemImage(option, false) != ClockItemImage(option, true)) {
        glyphs_.reset();
        glyphState_ = Glyphs::Unusable;
    }
}

void ClockMenuBar::StartAsOnTheBar(QPainter& painter) const
{
    painter.setPen(QPen(palette().brush(foregroundRole()), 1));
    painter.setBackground(palette().brush(backgroundRole()));
    painter.setFont(QFont(font(), this));
}

void ClockMenuBar::DrawClockItem(QPainter& painter, QStyleOptionMenuItem option,
                                 bool fromGlyphs) const
{
    painter.setClipRect(option.rect);
    if (fromGlyphs)
        option.text.clear();
    style()->drawControl(QStyle::CE_MenuBarItem, &option, &painter, this);
    if (fromGlyphs) {
        painter.setPen(glyphPen_);
        glyphs_->Draw(painter, QPointF(option.rect.topLeft()) + glyphOrigin_, clockText_);
    }
}

QImage ClockMenuBar::ClockItemImage(const QStyleOptionMenuItem& option, bool fromGlyphs) const
{
    const qreal ratio = devicePixelRatio();
    QImage image((QSizeF(option.rect.size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(palette().color(backgroundRole()));
    QPainter painter(&image);
    StartAsOnTheBar(painter);
    painter.translate(-option.rect.topLeft());
    DrawClockItem(painter, option, fromGlyphs);
    return image;
}

bool ClockMenuBar::PaintClockFromGlyphs(const QPaintEvent& event)
{
    if (glyphState_ != Glyphs::Kept)
        return false;
    const QStyleOptionMenuItem option = ClockOption();
    // The bar draws nothing else there, but for a frame along its edges.
    const int frame = style()->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, this);
    if (!option.rect.contains(event.rect()) ||
        !rect().adjusted(frame, frame, -frame, -frame).contains(option.rect))
        return false;
    if (LookOf(option) != glyphLook_) {
        ForgetGlyphs(); // learnt again at the next tick
        return false;
    }
    QPainter painter(this);
    DrawClockItem(painter, option, true);
    return true;
}

} // namespace veltra
