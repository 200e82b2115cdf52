// One tick of the menu-bar clock in the running main window (demonstration mode, no
// amplifier): the item's new text taken, the bar repainted where it changed and the pixels
// sent to the display, timed as the window thread's processor time from the new text to the
// end of the window's repaint. The program does this once a second, so it is most of what
// the program costs while it sits idle. The time in the text moves a second per tick, as the
// clock's does. Run it on a display (`xvfb-run -a`) to include sending the pixels.
// Usage: bench_app_clock_tick [ticks per round]
#include "BenchDisplay.h"
#include "DemoStart.h"
#include "ThreadUsage.h"
#include "app/shell/ControlApplication.h"
#include "app/shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace veltra;
using namespace veltra::bench;

namespace {

// Counts the repaints of a window: each is one UpdateRequest to it, handled within the
// same turn of the event loop.
class WindowRepaints : public QObject
{
public:
    explicit WindowRepaints(QWidget* window) : window_(window) { window->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::UpdateRequest)
            ++count;
        return false;
    }

private:
    QWidget* window_;
};

// The clock text `seconds` past the time it shows.
QString Later(const QString& text, int seconds)
{
    static const QRegularExpression time(R"((\d+):(\d\d):(\d\d))");
    const QRegularExpressionMatch m = time.match(text);
    const int total =
        m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt() + seconds;
    QString later = text;
    return later.replace(m.capturedStart(), m.capturedLength(),
                         QStringLiteral("%1:%2:%3")
                             .arg(total / 3600 % 24)
                             .arg(total / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(total % 60, 2, 10, QLatin1Char('0')));
}

} // namespace

int main(int argc, char** argv)
{
    OffscreenUnlessOnDisplay();
    QApplication app(argc, argv);
    const int ticks = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    QGuiApplication::setQuitOnLastWindowClosed(false);
    const long windowThread = WindowThreadId();
    YesDialogs dialogs;
    Demonstration demo(dialogs);
    MainWindow* main = demo.program().mainWindow();
    auto* clock = main ? main->findChild<QAction*>("m_TimeDisplay") : nullptr;
    if (!clock || !QTest::qWaitForWindowExposed(main)) {
        std::fprintf(stderr, "the main window and its clock did not come up\n");
        return 1;
    }
    WindowRepaints repaints(main);
    QElapsedTimer wall;
    wall.start();
    std::vector<double> rounds;
    for (int round = 0; round < 5; ++round) {
        long long ns = 0;
        for (int i = 0; i < ticks; ++i) {
            const int before = repaints.count;
            const long long start = TakeUsage(windowThread, wall).threadNs;
            clock->setText(Later(clock->text(), 1));
            while (repaints.count == before)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            ns += TakeUsage(windowThread, wall).threadNs - start;
        }
        rounds.push_back(ns / 1000.0 / ticks);
        RunFor(200);
    }
    std::sort(rounds.begin(), rounds.end());
    std::printf(
        "clock tick: window thread %.0f us per tick (median of 5 rounds of %d; %.0f-%.0f)\n",
        rounds[2], ticks, rounds.front(), rounds.back());
    return 0;
}
