// The menu-bar clock of the running window: what the bar shows (and screen readers
// read) moves with the time, not only when the text changes width.
#include "RunningApplication.h"

#include <QAccessible>
#include <QMenuBar>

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

} // namespace
} // namespace veltra::test
