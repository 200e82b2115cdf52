// How often the window thread wakes and how much processor time the program
// takes while nothing happens: 20 s in demonstration mode (no amplifier), then
// 20 s connected to the emulated amplifier after its start-up transfers. The
// whole control application runs, main window shown (off screen unless a
// display is set). The figures are those of ThreadUsage.h; connected, the
// process's include the emulator's own threads.
// Usage: bench_app_idle [seconds]
#include "ConnectedStart.h"
#include "DemoStart.h"
#include "ThreadUsage.h"
#include "app/shell/ControlApplication.h"
#include "link/SocketHidBackend.h"
#include "session/SyncSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace veltra;
using namespace veltra::bench;

namespace {

void Measure(const char* what, int seconds, long windowThread, double wakeGoal, double cpuGoal)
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
                "%.3f %% CPU; process %.3f %% CPU (goal < %.1f %%: ratio %.2f)\n",
                what, seconds, wakes, wakeGoal, wakes / wakeGoal, threadCpu, processCpu, cpuGoal,
                processCpu / cpuGoal);
}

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

    {
        Demonstration demo(dialogs);
        Measure("demo", seconds, windowThread, kWakeGoal, 0.1);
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
