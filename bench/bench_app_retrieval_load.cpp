// What one image retrieval costs the processor, beside how long it takes: the whole
// control application connected to the emulated amplifier on full-speed USB frames, its
// main window shown (the progress bar follows every block), first with the transmission
// monitor closed, then open (its frame display follows every logged frame). The program's
// time is that of all its threads but the emulator's. The emulator's own time for the same
// runs is printed beside it: its work is the same every run, so its spread is the machine's
// (on a shared virtual machine, a wake-up can cost twice as much from one second to the next).
// So are the progress bar's paints, a count that does not depend on the machine.
//   goal: under 15 % of a core over the retrieval, under 25 % with the monitor open;
//   bound: 217 blocks at two frames each, 434 ms
// Usage: bench_app_retrieval_load [runs]
#include "ConnectedStart.h"
#include "ThreadUsage.h"
#include "app/monitor/MonitorWindow.h"
#include "app/shell/ControlApplication.h"
#include "link/SocketHidBackend.h"
#include "session/SyncSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace veltra;
using namespace veltra::bench;

namespace {

constexpr double kBoundMs = 217 * 2.0;
constexpr int kLimitMs = 60000;

struct Run
{
    double wallMs = 0;
    double cpuMs = 0;
    double emulatorMs = 0;
    int barPaints = 0;
};

// Counts the paints of one widget.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

void Print(const char* what, std::vector<Run> runs, double cpuGoal)
{
    std::sort(runs.begin(), runs.end(),
              [](const Run& a, const Run& b) { return a.cpuMs / a.wallMs < b.cpuMs / b.wallMs; });
    const Run& median = runs[runs.size() / 2];
    const Run& worst = runs.back();
    const double share = 100.0 * median.cpuMs / median.wallMs;
    std::printf("%-22s wall %6.1f ms (bound %.0f ms: ratio %.2f), CPU %6.1f ms = %5.1f %% of a "
                "core (goal < %.0f %%: ratio %.2f; worst %.1f %%)\n",
                what, median.wallMs, kBoundMs, median.wallMs / kBoundMs, median.cpuMs, share,
                cpuGoal, share / cpuGoal, 100.0 * worst.cpuMs / worst.wallMs);
    std::printf("%-22s each run (program / emulator CPU ms, bar paints):", "");
    for (const Run& run : runs)
        std::printf(" %.0f/%.0f,%d", run.cpuMs, run.emulatorMs, run.barPaints);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    OffscreenUnlessOnDisplay();
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QGuiApplication::setQuitOnLastWindowClosed(false);

    BenchAmplifier amplifier;
    if (!amplifier.start())
        return 1;
    YesDialogs dialogs;
    SyncTimings timings;
    timings.retrievalPauseMs = 50; // the start-up's pause before the version request
    ControlApplication program(
        dialogs,
        std::make_unique<SocketHidBackend>(std::vector<std::string>{amplifier.socketPath()}),
        amplifier.folder(), [] {}, timings, [](const QString&) { return false; });
    if (!ConnectAndSettle(program))
        return 1;
    RunFor(500);

    QWidget* bar = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        bar = bar ? bar : window->findChild<QWidget*>(QStringLiteral("Read24C512Progress"));
    if (!bar) {
        std::fprintf(stderr, "no progress bar\n");
        return 1;
    }
    auto* paints = new PaintCounter(bar);

    SyncSession& sync = program.sync();
    bool done = false;
    QObject::connect(&sync, &SyncSession::imageRetrieved, [&] { done = true; });
    const auto measure = [&](std::vector<Run>& into) {
        for (int i = 0; i < runs; ++i) {
            done = false;
            QElapsedTimer clock;
            clock.start();
            const long long cpu = ProgramCpuNs();
            const long long emulator = EmulatorCpuNs();
            paints->count = 0;
            sync.imageDump().Begin(ImageDump::Into::ImageFile);
            if (!WaitFor(done, &sync, &SyncSession::imageRetrieved, kLimitMs))
                return false;
            into.push_back({double(clock.nsecsElapsed()) / 1e6, double(ProgramCpuNs() - cpu) / 1e6,
                            double(EmulatorCpuNs() - emulator) / 1e6, paints->count});
            // The working-block retrieval that follows each one, and its banner, settle.
            RunFor(10000);
        }
        return true;
    };

    std::vector<Run> closed, open;
    if (!measure(closed)) {
        std::fprintf(stderr, "image retrieval did not finish\n");
        return 1;
    }
    program.monitorWindow()->show();
    RunFor(500);
    if (!measure(open)) {
        std::fprintf(stderr, "image retrieval did not finish\n");
        return 1;
    }
    std::printf("%d image retrievals each, on full-speed USB frames\n", runs);
    Print("monitor closed", closed, 15);
    Print("monitor open", open, 25);
    return 0;
}
