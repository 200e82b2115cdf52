// How often the window thread wakes and how much processor time the program
// takes while nothing happens: 20 s of a bare Qt window that shows a clock label
// changed once a second (what any window with a clock costs), then 20 s in
// demonstration mode (no amplifier), whose goal is at most 1.5 times the bare
// window's, then 20 s connected to the emulated amplifier after its start-up
// transfers. The whole control application runs, main window shown (off
// screen unless a display is set). The figures are those of ThreadUsage.h; connected, the
// process's include the emulator's own threads.
// Usage: bench_app_idle [seconds]
#include "ConnectedStart.h"
#include "DemoStart.h"
#include "ThreadUsage.h"
#include "app/shell/ControlApplication.h"
#include "link/SocketHidBackend.h"
#include "session/SyncSession.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

using namespace veltra;
using namespace veltra::bench;

namespace {

Usage Measure(const char* what, int seconds, long windowThread, double wakeGoal, double cpuGoal)
{
    QElapsedTimer clock;
    clock.start();
    const UsageSample a = TakeUsage(windowThread, clock);
    RunFor(seconds * 1000);
    const Usage u = Between(a, TakeUsage(windowThread, clock));
    const double wakes = u.wakesPerSecond;
    const double threadCpu = u.threadCpuPercent;
    const double processCpu = u.processCpuPercent;
    std::printf("%-10s %d s: window thread %.1f wake-ups/s (goal < %.0f: ratio %.2f), "
                "%.3f %% CPU; process %.3f %% CPU",
                what, seconds, wakes, wakeGoal, wakes / wakeGoal, threadCpu, processCpu);
    if (cpuGoal > 0)
        std::printf(" (goal < %.1f %%: ratio %.2f)", cpuGoal, processCpu / cpuGoal);
    std::printf("\n");
    return u;
}

// A bare main window whose label shows the time, set anew every second.
class BareClockWindow
{
public:
    BareClockWindow()
    {
        window_.setCentralWidget(label_);
        window_.resize(800, 600);
        Tick();
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start(1000);
        window_.show();
    }

private:
    void Tick() { label_->setText(QDateTime::currentDateTime().toString("yyyy/M/d  H:mm:ss")); }
    QMainWindow window_;
    QLabel* label_ = new QLabel;
    QTimer timer_;
};

} // namespace

int main(int argc, char** argv)
{
    OffscreenUnlessOnDisplay();
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    QGuiApplication::setQuitOnLastWindowClosed(false);
    const long windowThread = WindowThreadId();
    constexpr double kWakeGoal = 30;
    YesDialogs dialogs;
    // Nothing the program starts runs here.
    const ProcessStarter noProcess = [](const QString&) { return false; };

    double bareCpu = 0;
    {
        BareClockWindow bare;
        RunFor(1000);
        bareCpu = Measure("bare clock", seconds, windowThread, kWakeGoal, 0).processCpuPercent;
    }
    {
        Demonstration demo(dialogs);
        const double demoCpu =
            Measure("demo", seconds, windowThread, kWakeGoal, 0).processCpuPercent;
        std::printf("demo beside the bare clock window: %.2f times its processor time (goal at "
                    "most 1.5)\n",
                    bareCpu > 0 ? demoCpu / bareCpu : 0.0);
    }

    BenchAmplifier amplifier;
    if (!amplifier.start())
        return 1;
    // The program's own pauses, but for the one before the version request: only
    // the time after the start-up is measured.
    SyncTimings timings;
    timings.retrievalPauseMs = 50;
    ControlApplication connected(
        dialogs,
        std::make_unique<SocketHidBackend>(std::vector<std::string>{amplifier.socketPath()}),
        amplifier.folder(), [] {}, timings, noProcess);
    if (!ConnectAndSettle(connected))
        return 1;
    // The processing banner the working-block retrieval shows animates for a
    // while (five 1.5 s ticks): measure after it.
    RunFor(10000);
    Measure("connected", seconds, windowThread, kWakeGoal, 0.3);
    return 0;
}
