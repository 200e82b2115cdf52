// The menu-bar clock of the running window: what the bar shows (and screen readers
// read) moves with the time, not only when the text changes width.
#include "RunningApplication.h"
#include "app/shell/ClockMenuBar.h"

#include <QAccessible>
#include <QAction>
#include <QMenuBar>
#include <QPaintEvent>
#include <QRegularExpression>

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
