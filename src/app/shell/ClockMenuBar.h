#pragma once
// The main window's menu bar, whose clock item changes its text every second. A
// new text of the same width repaints that item alone; the bar lays its items out
// again only when the width changes (another weekday, another effect file).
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
    // Takes `text` as the clock's and says whether it keeps the width of the last.
    // Texts that differ only in digits do when the font gives every digit one
    // advance; any other is measured.
    bool KeepsTheWidth(const QString& text);
    // Takes `text` as the clock's and measures it.
    void Measure(const QString& text);
    bool DigitsShareOneAdvance() const;

    QAction* clock_ = nullptr;
    QString clockText_;
    int clockWidth_ = -1;
    int evenDigits_ = -1; // unknown until asked, after each font change
};

} // namespace veltra
