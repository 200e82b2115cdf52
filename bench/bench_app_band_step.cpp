// The band editor and the graph handles in the running main window against the emulator at
// 1 ms pacing, at a zoom of the View menu:
//   bench_app_band_step [steps (200)] [zoom: 100|125|150|200 (100)]
// (a) one gain-slider step of the selected band end to end: the value stored in the image, the
//     band's section designed, the curve summed and turned into segments, the curve painted
//     into the graph, the 33-byte block built and sent. Each send is followed by the
//     command's fixed acknowledgement wait, which is not work; the window repaints during it
//     (only where the curve changed). A step counts from the slider change to the start of
//     that wait, plus the time the window spent repainting during the step. The wall time
//     less the wait is printed beside it (timer lateness included, against us).
// (b) a 200-step drag of a band handle with mouse events: the longest time the window thread's
//     event loop went without running, seen as the longest pause between paints of a probe
//     window that repaints as fast as it can (timers are held during the fixed waits, paints
//     are not).
#include "BenchAmplifier.h"
#include "BenchDisplay.h"
#include "PacedEmulator.h"
#include "PaintGapProbe.h"
#include "app/graph/GraphHandle.h"
#include "app/graph/GraphView.h"
#include "app/shell/ControlApplication.h"
#include "app/shell/MainWindow.h"
#include "app/widgets/Zoom.h"
#include "device/CommandTable.h"
#include "link/SocketHidBackend.h"
#include "session/BlockTransfer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace veltra;

namespace {

bool StartupDone(const ::bench::PacedEmulator& amp)
{
    // The version request closes the start-up retrieval.
    for (const auto& p : amp.emu->state().receivedPayloads())
        if (p.size() >= 2 && p[0] == 0x05 && p[1] == 0x0B)
            return true;
    return false;
}

// Time the window spends repainting itself: each repaint of a widget window is one
// UpdateRequest to it, timed here around its handling.
class WindowPaintMeter : public QObject
{
public:
    explicit WindowPaintMeter(QWidget* window) : window_(window)
    {
        window->installEventFilter(this);
    }
    void Reset() { ns_ = 0; }
    qint64 ns() const { return ns_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_ || event->type() != QEvent::UpdateRequest || inside_)
            return false;
        inside_ = true;
        QElapsedTimer t;
        t.start();
        static_cast<QObject*>(window_)->event(event);
        ns_ += t.nsecsElapsed();
        inside_ = false;
        return true;
    }

private:
    QWidget* window_;
    qint64 ns_ = 0;
    bool inside_ = false;
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    veltra::bench::OffscreenUnlessOnDisplay();
    // The zoom is a user setting: the run keeps its own, not the user's.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    const int steps = argc > 1 ? std::max(2, std::atoi(argv[1])) : 200;
    const Zoom zoom = argc > 2 ? ZoomFromKey(QString::fromLocal8Bit(argv[2])) : Zoom::Percent100;
    ::bench::PacedEmulator amp;
    if (!amp.started)
        return 1;

    veltra::bench::YesDialogs dialogs; // no modal box may block the run
    SyncTimings timings;
    timings.retrievalPauseMs = 100; // the program's 8 s pause only makes the run longer
    ControlApplication control(
        dialogs,
        std::make_unique<SocketHidBackend>(std::vector<std::string>{amp.settings.socketPath}),
        amp.dir.path(), [] {}, timings);
    control.Start(false);
    if (!QTest::qWaitFor(
            [&] {
                return control.mainWindow() && StartupDone(amp) &&
                       !control.context().locks().busy();
            },
            20000)) {
        std::fprintf(stderr, "the main window did not come up against the emulator\n");
        return 1;
    }
    MainWindow* main = control.mainWindow();
    main->show();
    if (!QTest::qWaitForWindowExposed(main))
        return 1;
    main->SetZoom(zoom);
    QApplication::processEvents();
    std::printf("zoom %s\n", qPrintable(ZoomText(zoom)));
    main->ChannelButtonClick(0); // CH1 alone: one send per step
    auto* graph = main->findChild<GraphView*>("Picture1");
    auto* gain = main->findChild<QSlider*>("Band1GainSlider");
    auto* handle = graph ? graph->findChild<GraphHandle*>("BandMid_0") : nullptr;
    if (!graph || !gain || !handle) {
        std::fprintf(stderr, "graph, gain slider or band handle not found\n");
        return 1;
    }

    // (a) Gain steps back and forth over the slider's range, each differing from the last.
    const double waitMs = cmd::AckWaitFor(cmd::Command::SetEqBands).limitMs;
    const std::size_t sentBefore = amp.emu->state().receivedPayloads().size();
    std::vector<double> work, toSend, painting, wall;
    for (auto* v : {&work, &toSend, &painting, &wall})
        v->reserve(std::size_t(steps));
    int value = gain->value();
    int direction = value < gain->maximum() ? 1 : -1;
    QElapsedTimer clock;
    WindowPaintMeter windowPaint(main);
    for (int i = 0; i < steps; ++i) {
        if (value + direction > gain->maximum() || value + direction < gain->minimum())
            direction = -direction;
        value += direction;
        // Posted before the step, this call runs as soon as the event loop first turns: at
        // the start of the acknowledgement wait, just after the block was written.
        qint64 waitStartNs = -1;
        QMetaObject::invokeMethod(
            &app, [&] { waitStartNs = clock.nsecsElapsed(); }, Qt::QueuedConnection);
        clock.start();
        const int paintsBefore = graph->paints();
        windowPaint.Reset();
        gain->setValue(value);
        const qint64 endNs = clock.nsecsElapsed();
        if (waitStartNs < 0) {
            std::fprintf(stderr, "step %d sent nothing that waited\n", i);
            return 1;
        }
        if (graph->paints() == paintsBefore) {
            std::fprintf(stderr, "step %d did not paint the graph\n", i);
            return 1;
        }
        toSend.push_back(double(waitStartNs) / 1e6);
        painting.push_back(double(windowPaint.ns()) / 1e6);
        work.push_back(toSend.back() + painting.back());
        wall.push_back(double(endNs) / 1e6 - waitMs);
    }
    // Every step's block reached the amplifier, or the figures would be for less work.
    const bool allSent = QTest::qWaitFor([&] {
        return amp.emu->state().receivedPayloads().size() >= sentBefore + std::size_t(steps);
    });
    const std::size_t sent = amp.emu->state().receivedPayloads().size() - sentBefore;
    if (!allSent) {
        std::fprintf(stderr, "only %zu of %d blocks reached the emulator\n", sent, steps);
        return 1;
    }
    const double median = Median(work);
    const double worst = *std::max_element(work.begin(), work.end());
    std::printf("(a) %d gain steps of band 1 in the window, %zu blocks received by the "
                "emulator: median %.3f ms, worst %.3f ms per step; median/2 ms = %.2f, "
                "worst/2 ms = %.2f (wall time less the %.0f ms acknowledgement wait, timer "
                "lateness included: median %.3f ms, worst %.3f ms)\n",
                steps, sent, median, worst, median / 2.0, worst / 2.0, waitMs, Median(wall),
                *std::max_element(wall.begin(), wall.end()));
    std::printf("    of which up to the block sent (store, section, curve, payload): median "
                "%.3f ms; repainting the window: median %.3f ms\n",
                Median(toSend), Median(painting));

    // (b) A drag of the band handle back and forth across the graph, one mouse move a step.
    ::bench::PaintGapProbe probe;
    probe.resize(100, 100);
    probe.show();
    if (!QTest::qWaitForWindowExposed(&probe))
        return 1;
    const QPoint centre(handle->width() / 2, handle->height() / 2);
    const QPointF grab = graph->ToTwips(handle->geometry().center());
    const auto moveTo = [&](double x, double y) {
        QTest::mouseMove(handle, (graph->ToPixels(x, y) - QPointF(handle->pos())).toPoint());
    };
    probe.Measure();
    QElapsedTimer dragClock;
    dragClock.start();
    QTest::mousePress(handle, Qt::LeftButton, {}, centre);
    double x = grab.x();
    double dx = 40; // twips a move: a frequency step or more each time
    for (int i = 0; i < steps; ++i) {
        if (i == steps / 2)
            dx = -dx;
        x += dx;
        moveTo(x, grab.y() + (i % 20 < 10 ? 30 : -30) * (i % 10));
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, centre);
    const double dragMs = double(dragClock.nsecsElapsed()) / 1e6;
    std::printf("(b) %d-step drag of BandMid_0: %.0f ms, %d probe paints, longest gap without "
                "the event loop running %.1f ms; gap/16 ms = %.2f\n",
                steps, dragMs, probe.paints(), probe.longestMs(), probe.longestMs() / 16.0);
    return 0;
}
