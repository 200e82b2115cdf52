// The control application after its amplifier went away, searching for it every 1.5 s
// with the transmission monitor open and its diagnostics list full (2000 lines, reached
// after about 90 s of searching): how much processor time that takes, how often the
// window thread wakes, and the longest pause of its event loop, measured by a probe
// window that repaints as fast as the loop lets it (a second span: the probe's own
// paints would count as work in the first).
//   goals: under 0.3 % of a core, under 30 wake-ups/s, no pause over 16 ms
// Usage: bench_app_offline [seconds]
#include "ConnectedStart.h"
#include "PaintGapProbe.h"
#include "ThreadUsage.h"
#include "app/monitor/MonitorWindow.h"
#include "app/shell/ControlApplication.h"
#include "link/CombinedHidBackend.h"
#include "session/SyncSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace veltra;
using namespace veltra::bench;

int main(int argc, char** argv)
{
    OffscreenUnlessOnDisplay();
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 30;
    QGuiApplication::setQuitOnLastWindowClosed(false);
    const long windowThread = WindowThreadId();

    BenchAmplifier amplifier;
    if (!amplifier.start())
        return 1;
    // The programs' own backend: the real HID interfaces are searched too.
    qputenv("VELTRA_HID_SOCKETS", QByteArray::fromStdString(amplifier.socketPath()));
    YesDialogs dialogs;
    SyncTimings timings;
    timings.retrievalPauseMs = 50;
    ControlApplication program(
        dialogs, CombinedHidBackend::CreateDefault(), amplifier.folder(), [] {}, timings,
        [](const QString&) { return false; });
    if (!ConnectAndSettle(program))
        return 1;
    program.monitorWindow()->show();
    for (int i = 0; i < DiagnosticsList::kMaxLines; ++i)
        program.context().diagnostics().append(QStringLiteral("an earlier search %1").arg(i));
    amplifier.stop();
    RunFor(12000); // the loss is noticed, the processing banner ends

    QElapsedTimer clock;
    clock.start();
    const UsageSample a = TakeUsage(windowThread, clock);
    RunFor(seconds * 1000);
    const Usage u = Between(a, TakeUsage(windowThread, clock));
    std::printf("offline, monitor open, %d s: %.1f wake-ups/s (goal < 30: ratio %.2f), "
                "%.3f %% CPU (goal < 0.3 %%: ratio %.2f); window thread %.3f %%\n",
                seconds, u.wakesPerSecond, u.wakesPerSecond / 30, u.processCpuPercent,
                u.processCpuPercent / 0.3, u.threadCpuPercent);

    ::bench::PaintGapProbe probe;
    probe.resize(100, 100);
    probe.show();
    RunFor(200);
    probe.Measure();
    RunFor(seconds * 1000);
    std::printf("longest pause of the event loop over %d s: %.1f ms (goal < 16 ms: ratio %.2f)\n",
                seconds, probe.longestMs(), probe.longestMs() / 16.0);
    return 0;
}
