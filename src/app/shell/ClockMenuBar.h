#pragma once
// The main window's menu bar, whose clock item changes its text every second. A new
// text of the same width repaints that item alone; the bar lays its items out again
// only when the width changes (another weekday, another effect file).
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
    int TextWidth(const QString& text) const;

    QAction* clock_ = nullptr;
    QString clockText_;
    int clockWidth_ = -1;
};

} // namespace veltra
