#pragma once
// The main window's menu bar, whose clock item changes its text every second. A
// new text of the same width repaints that item alone, or only the place of the
// digits that changed; the bar lays its items out again only when the width
// changes (another weekday, another effect file). Where it draws exactly what the
// style draws, the clock's text is drawn from glyphs shaped once, its digits swapped
// in place, so a tick does not shape the whole text again.
#include "app/shell/SwappableDigitsText.h"

#include <QHash>
#include <QImage>
#include <QMenuBar>
#include <QPalette>
#include <QPen>
#include <QStyle>
#include <optional>

namespace veltra {

class ClockMenuBar : public QMenuBar
{
public:
    explicit ClockMenuBar(QWidget* parent = nullptr);
    // The item whose text is the time; added to the bar here.
    void addClock(QAction* clock);
    // Whether the clock's last paint drew its text from the glyphs kept for it.
    bool drewClockFromGlyphs() const { return drewFromGlyphs_; }

protected:
    void actionEvent(QActionEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Whether `text` differs from the clock's only in digits, in a font that gives every
    // digit one advance: the text then keeps its width and every character its place.
    bool OnlyEvenDigitsChange(const QString& text);
    // Takes `text` as the clock's and says whether it keeps the width of the last.
    bool KeepsTheWidth(const QString& text);
    // Takes `text` as the clock's and measures it.
    void Measure(const QString& text);
    bool DigitsShareOneAdvance() const;
    // Where in the item the characters that differ between `before` and `after` may be
    // drawn, wherever the style places the text within the item.
    QRect ChangedPlace(const QString& before, const QString& after);
    // The advance of the text's first `length` characters; the same for every text
    // whose digits alone change.
    int PrefixAdvance(const QString& text, qsizetype length);

    // What the clock item's look depends on, besides the font and the style.
    struct Look
    {
        QSize size;
        // The screen's pixel ratio and resolution.
        qreal pixelRatio = 1;
        int dpi = 0;
        QStyle::State state;
        qint64 palette = 0;
        QPalette::ColorGroup group = QPalette::Active;
        bool operator==(const Look&) const = default;
    };
    Look LookOf(const QStyleOptionMenuItem& option) const;
    QStyleOptionMenuItem ClockOption() const;
    // Shapes the clock's text once and learns where and how the style draws it; keeps the
    // glyphs only if drawing from them gives the style's pixels.
    void PrepareGlyphs();
    // Paints an update that lies within the clock item from the kept glyphs; false when
    // it cannot.
    bool PaintClockFromGlyphs(const QPaintEvent& event);
    void ForgetGlyphs();
    // Sets up a painter as the bar's own paints start.
    void StartAsOnTheBar(QPainter& painter) const;
    // Draws the clock item as the bar does; `fromGlyphs`, its text from the kept glyphs.
    void DrawClockItem(QPainter& painter, QStyleOptionMenuItem option, bool fromGlyphs) const;
    QImage ClockItemImage(const QStyleOptionMenuItem& option, bool fromGlyphs) const;

    QAction* clock_ = nullptr;
    QString clockText_;
    int clockWidth_ = -1;
    int evenDigits_ = -1; // unknown until asked, after each font change
    QHash<qsizetype, int> prefixAdvances_;

    enum class Glyphs
    {
        Unknown,
        Kept,
        Unusable
    };
    Glyphs glyphState_ = Glyphs::Unknown;
    std::optional<SwappableDigitsText> glyphs_;
    QPointF glyphOrigin_; // the line's top left, from the item's
    QPen glyphPen_;
    Look glyphLook_;
    bool drewFromGlyphs_ = false;
};

} // namespace veltra
