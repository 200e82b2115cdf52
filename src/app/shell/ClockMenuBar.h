#pragma once
// The main window's menu bar, whose clock item changes its text every second. A
// new text of the same width repaints that item alone, or only the place of the
// digits that changed; the bar lays its items out again only when the width
// changes (another weekday, another effect file).
#include <QHash>
#include <QMenuBar>

namespace veltra {

class ClockMenuBar : public QMenuBar
{
public:
    explicit ClockMenuBar(QWidget* parent = nullptr);
    // The item whose text is the time; added to the bar here.
    void addClock(QAction* clock);

protected:
    void actionEvent(QActionEvent* event) override;
    void changeEvent(QEvent* event) override;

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

    QAction* clock_ = nullptr;
    QString clockText_;
    int clockWidth_ = -1;
    int evenDigits_ = -1; // unknown until asked, after each font change
    QHash<qsizetype, int> prefixAdvances_;
};

} // namespace veltra
