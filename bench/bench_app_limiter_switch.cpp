// How long the window goes without painting while the limiter's On/Bypass runs
// against the emulator in CH1+CH2: two sends, each followed by a fixed 500 ms
// wait during which no other handler may run. A window that keeps painting shows
// gaps of a frame or two; one whose thread slept would show 500 ms.
#include "BenchDisplay.h"
#include "PacedEmulator.h"
#include "PaintGapProbe.h"
#include "app/limiter/LimiterController.h"
#include "emulator/EmulatorThread.h"
#include "link/SocketHidBackend.h"
#include "session/AppContext.h"
#include "session/ChannelSelection.h"
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

using namespace veltra;

int main(int argc, char** argv)
{
    veltra::bench::OffscreenUnlessOnDisplay();
    QApplication app(argc, argv);
    const int switches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4;
    ::bench::PacedEmulator amp;
    if (!amp.started)
        return 1;
    const emulator::EmulatorSettings& settings = amp.settings;
    QtDialogs dialogs;
    AppContext ctx(
        dialogs, std::make_unique<SocketHidBackend>(std::vector<std::string>{settings.socketPath}),
        amp.dir.path(), [] {});
    if (!ctx.link().FindTheHid()) {
        std::fprintf(stderr, "emulator not found\n");
        return 1;
    }
    ctx.link().setConnected(true);
    ctx.start();
    StoreSelection(ctx.image(), ChannelSelection::Both);
    LimiterController limiter(ctx);

    ::bench::PaintGapProbe canvas;
    canvas.resize(200, 200);
    canvas.show();
    // The same time with nothing waiting: the machine's own noise, for comparison.
    canvas.Measure();
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < 500 * 2 * switches)
        app.processEvents(QEventLoop::AllEvents, 10);
    const double idleGapMs = canvas.longestMs();

    canvas.Measure();
    QElapsedTimer total;
    total.start();
    for (int i = 0; i < switches; ++i) {
        if (i % 2 == 0)
            limiter.Bypass();
        else
            limiter.On();
    }
    const double ms = double(total.nsecsElapsed()) / 1e6;
    std::printf("%d On/Bypass switches in CH1+CH2: %.0f ms of fixed waits, %d paints, "
                "longest gap without painting %.1f ms (idle loop: %.1f ms)\n",
                switches, ms, canvas.paints(), canvas.longestMs(), idleGapMs);
    return 0;
}
