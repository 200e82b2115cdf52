// The menu-bar clock of the running window: what the bar shows (and screen readers
// read) moves with the time, not only when the text changes width.
#include "RunningApplication.h"
#include "app/shell/ClockMenuBar.h"

#include <QAccessible>
#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleFactory>
#include <memory>
#include <vector>

namespace veltra::test {
namespace {

using MenuBarClock = RunningApplication;

// The bar's item whose text is the clock, as the accessibility bus presents it.
QString ClockItemName(QMenuBar* bar)
{
    QAccessibleInterface* menus = QAccessible::queryAccessibleInterface(bar);
    for (int i = 0; menus && i < menus->childCount(); ++i) {
        const QString name = menus->child(i)->text(QAccessible::Name);
        if (name.startsWith(QString::fromUtf8("   Time\xEF\xBC\x9A")))
            return name;
    }
    return {};
}

TEST_F(MenuBarClock, TheShownTimeMovesOnEverySecond)
{
    QMenuBar* bar = main->menuBar();
    QString shown = ClockItemName(bar);
    ASSERT_FALSE(shown.isEmpty());
    // Two turns of the second: nearly always the text keeps its width, and the item must
    // follow all the same.
    for (int tick = 0; tick < 2; ++tick) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return ClockItemName(bar) != shown; }, 3000))
            << "still " << shown.toStdString();
        shown = ClockItemName(bar);
    }
}

// Counts the bar's paints that reach the clock item (a region's contains() is true for
// any overlap), and the width of the last one.
class ClockPaints : public QObject
{
public:
    ClockPaints(QMenuBar* bar, QAction* clock) : bar_(bar), clock_(clock)
    {
        bar->installEventFilter(this);
    }
    int count = 0;
    int lastWidth = 0; // of the last paint's region

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == bar_ && event->type() == QEvent::Paint &&
            static_cast<QPaintEvent*>(event)->region().contains(bar_->actionGeometry(clock_))) {
            ++count;
            lastWidth = static_cast<QPaintEvent*>(event)->region().boundingRect().width();
        }
        return false;
    }

private:
    QMenuBar* bar_;
    QAction* clock_;
};

TEST_F(MenuBarClock, TheBarRepaintsTheClockOnEverySecondAndKeepsItWhole)
{
    QMenuBar* bar = main->menuBar();
    auto* clock = main->findChild<QAction*>("m_TimeDisplay");
    ASSERT_NE(clock, nullptr);
    ClockPaints paints(bar, clock);
    for (int tick = 0; tick < 2; ++tick) {
        const QString shown = clock->text();
        const int before = paints.count;
        ASSERT_TRUE(QTest::qWaitFor([&] { return clock->text() != shown; }, 3000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > before; }, 1000))
            << "the bar still draws " << shown.toStdString();
    }
    // A text of another width is laid out anew: the item holds all of it.
    const QString wider = clock->text() + "   wider wider wider";
    clock->setText(wider);
    EXPECT_GE(bar->actionGeometry(clock).width(), bar->fontMetrics().horizontalAdvance(wider));
}

// A bar with a few menus and the clock, as the main window's, whose time only the test sets.
struct ClockBarWindow
{
    explicit ClockBarWindow(QStyle* style = nullptr)
    {
        if (style)
            bar->setStyle(style);
        window.setMenuBar(bar);
        for (const char* menu : {"File(&F)", "Option(&O)", "Tools(&T)", "User_manual(&I)"})
            bar->addMenu(menu);
        clock->setEnabled(false);
        clock->setText(
            QString::fromUtf8("   Time\xEF\xBC\x9A"
                              "2024/3/5    9:05:07    Day:Tue.   /home/op/hall 2.VELTRA"));
        bar->addClock(clock);
        window.resize(900, 120);
        window.show();
    }
    QMainWindow window;
    ClockMenuBar* bar = new ClockMenuBar;
    QAction* clock = new QAction(bar);
};

// A new time repaints only part of the clock, its text drawn from glyphs kept for it where
// they give the style's own pixels; what the window holds then must be what drawing the
// whole bar anew gives, whichever digits change.
void ExpectEachTickToShowAsTheWholeBarDrawnAnew(const char* styleName, bool fromKeptGlyphs)
{
    SCOPED_TRACE(styleName);
    const std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
    ASSERT_NE(style, nullptr);
    ClockBarWindow w(style.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    ClockPaints paints(w.bar, w.clock);
    const QString start = w.clock->text();
    const qsizetype s = start.indexOf("9:05:07") + 6; // the seconds' last digit
    const qsizetype year = start.indexOf("2024");
    const struct
    {
        const char* what;
        std::vector<qsizetype> places;
    } ticks[] = {
        {"a second", {s}},
        {"ten seconds", {s, s - 1}},
        {"a minute", {s, s - 1, s - 3}},
        {"an hour", {s, s - 1, s - 3, s - 4, s - 6}},
        {"the year's first digit", {year}},
        {"a second again", {s}},
    };
    std::size_t narrow = 0;
    std::size_t fromGlyphs = 0;
    const QPoint at = w.bar->mapTo(&w.window, QPoint(0, 0));
    for (const auto& tick : ticks) {
        QString text = w.clock->text();
        for (const qsizetype place : tick.places)
            text[place] = QChar('0' + (text[place].digitValue() + 3) % 10);
        const int before = paints.count;
        w.clock->setText(text);
        ASSERT_TRUE(QTest::qWaitFor([&] { return paints.count > before; }, 1000)) << tick.what;
        if (paints.lastWidth < w.bar->actionGeometry(w.clock).width())
            ++narrow;
        fromGlyphs += w.bar->drewClockFromGlyphs();
        const QImage held =
            w.window.screen()
                ->grabWindow(w.window.winId(), at.x(), at.y(), w.bar->width(), w.bar->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        const QImage anew = w.bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(held == anew) << tick.what << ": " << text.toStdString();
    }
    EXPECT_EQ(narrow, std::size(ticks)) << "each tick is drawn in the digits' place alone";
    EXPECT_EQ(fromGlyphs, fromKeptGlyphs ? std::size(ticks) : 0)
        << "ticks whose text was drawn from the kept glyphs";
}

TEST(ClockMenuBar, WhatTheWindowHoldsAfterEachTickIsTheWholeBarDrawnAnew)
{
    ExpectEachTickToShowAsTheWholeBarDrawnAnew("Fusion", true);
    // This one draws a disabled item's text twice, etched: the style draws it each time.
    ExpectEachTickToShowAsTheWholeBarDrawnAnew("Windows", false);
}

// The clock item takes the width a plain bar gives the same text, whether the new text
// differs in digits only, in other characters, or in length, and after the font changes.
TEST_F(MenuBarClock, TheClockItemIsAsWideAsAPlainBarMakesIt)
{
    QMenuBar* bar = main->menuBar();
    auto* clock = main->findChild<QAction*>("m_TimeDisplay");
    ASSERT_NE(clock, nullptr);
    QMenuBar plain;
    QAction* same = plain.addAction(QString());
    plain.resize(4000, 40);
    // Each text is set and compared before the clock's timer can run again.
    const auto expectPlainWidth = [&](const QString& text, const char* what) {
        clock->setText(text);
        same->setText(text);
        EXPECT_EQ(bar->actionGeometry(clock).width(), plain.actionGeometry(same).width()) << what;
    };
    const QString now = clock->text();
    QString digitsTurned = now, letterForDigit = now;
    for (QChar& c : digitsTurned) {
        if (c.isDigit())
            c = QChar('0' + (c.digitValue() + 7) % 10);
    }
    letterForDigit[letterForDigit.indexOf(QRegularExpression("[0-9]"))] = 'W';
    for (const QFont& font : {bar->font(), QFont(bar->font().family(), 31)}) {
        bar->setFont(font);
        plain.setFont(font);
        expectPlainWidth(now, "the time now");
        expectPlainWidth(digitsTurned, "other digits");
        expectPlainWidth(letterForDigit, "a letter for a digit");
        expectPlainWidth(now + "   /longer/path.VELTRA", "longer");
        expectPlainWidth(now.left(now.size() / 2), "shorter");
        expectPlainWidth(now, "the time again");
    }
}

} // namespace
} // namespace veltra::test
