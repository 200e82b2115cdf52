// The three block transfers of the synchronisation against the emulated
// amplifier on the frames of a full-speed USB link (a request reaches the
// amplifier in the frame after its writing, its answer leaves in the frame
// after that), each against its bound: every block costs two frames, the block
// and its acknowledgement, so 2 ms a block is as fast as the link allows.
//   image retrieval:  image request -> 217th block acknowledged      (434 ms)
//   verified upload:  first block -> 05 2F FD, 218 blocks written and
//                     217 read back, plus the fixed pause before the
//                     confirmation                                    (870 ms + pause)
//   working block:    request -> 129th block acknowledged            (258 ms)
// During the retrievals a probe window repaints as fast as the event loop lets it; the
// longest pause between its paints is how long a window would have waited to react (goal:
// within a frame, 16 ms).
// Usage: bench_app_transfers [runs] [usb|fast]   (fast: the emulator answers at once; the
// bounds then still show the full-speed figures, the image retrieval's goal is under 150 ms)
#include "BenchAmplifier.h"
#include "BenchDisplay.h"
#include "PaintGapProbe.h"
#include "link/SocketHidBackend.h"
#include "session/AppContext.h"
#include "session/BannerAnimation.h"
#include "session/SyncSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace veltra;
using namespace veltra::bench;

namespace {

constexpr double kPerBlockMs = 2.0;
constexpr int kImageBlocks = 217;
constexpr int kUploadBlocks = 218;
constexpr int kWorkingBlocks = 129;
constexpr int kLimitMs = 60000;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Print(const char* what, const std::vector<double>& ms, double boundMs)
{
    const double median = Median(ms);
    const double worst = *std::max_element(ms.begin(), ms.end());
    std::printf("%-18s median %7.1f ms, worst %7.1f ms, bound %7.1f ms: ratio %.2f (worst %.2f)\n",
                what, median, worst, boundMs, median / boundMs, worst / boundMs);
}

} // namespace

int main(int argc, char** argv)
{
    veltra::bench::OffscreenUnlessOnDisplay();
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const bool usbFrames = argc <= 2 || std::string(argv[2]) != "fast";

    BenchAmplifier amplifier(usbFrames);
    if (!amplifier.start())
        return 1;
    YesDialogs dialogs;
    AppContext ctx(
        dialogs,
        std::make_unique<SocketHidBackend>(std::vector<std::string>{amplifier.socketPath()}),
        amplifier.folder(), [] {});
    if (!ctx.link().FindTheHid()) {
        std::fprintf(stderr, "emulator not found\n");
        return 1;
    }
    ctx.link().setConnected(true);
    ctx.start();
    BannerAnimation banner;
    // The program's own pauses, but for the one before the version request, which
    // no measured span contains.
    SyncTimings timings;
    timings.retrievalPauseMs = 50;
    SyncSession sync(ctx, banner, timings);

    QElapsedTimer clock;
    clock.start();
    bool done = false;
    qint64 endNs = 0;
    // The first of these signals after a start ends the span; the transfers that
    // follow on their own do not move its end.
    const auto finish = [&] {
        if (done)
            return;
        endNs = clock.nsecsElapsed();
        done = true;
    };
    QObject::connect(&sync, &SyncSession::imageRetrieved, finish);
    QObject::connect(&sync, &SyncSession::verificationFinished, finish);
    QObject::connect(&sync, &SyncSession::workingBlockRetrieved, finish);
    bool settled = false;
    QObject::connect(&sync, &SyncSession::workingBlockRetrieved, [&] { settled = true; });
    // Each image transfer ends in a working-block retrieval of the session's own.
    const auto settle = [&] {
        if (!WaitFor(settled, &sync, &SyncSession::workingBlockRetrieved, kLimitMs))
            return false;
        RunFor(timings.retrievalPauseMs + 300);
        return true;
    };

    ::bench::PaintGapProbe probe;
    probe.resize(100, 100);
    probe.show();
    RunFor(200);

    std::vector<double> image, upload, uploadWithoutPause, working, gaps;
    for (int run = 0; run < runs; ++run) {
        done = settled = false;
        probe.Measure();
        const qint64 startNs = clock.nsecsElapsed();
        sync.imageDump().Begin(ImageDump::Into::ImageFile);
        if (!WaitFor(done, &sync, &SyncSession::imageRetrieved, kLimitMs)) {
            std::fprintf(stderr, "image retrieval did not finish\n");
            return 1;
        }
        gaps.push_back(probe.longestMs());
        if (!settle()) {
            std::fprintf(stderr, "image retrieval did not finish\n");
            return 1;
        }
        image.push_back(double(endNs - startNs) / 1e6);

        done = false;
        probe.Measure();
        const qint64 workingStartNs = clock.nsecsElapsed();
        sync.workingRetrieval().Start();
        if (!WaitFor(done, &sync, &SyncSession::workingBlockRetrieved, kLimitMs)) {
            std::fprintf(stderr, "working-block retrieval did not finish\n");
            return 1;
        }
        gaps.push_back(probe.longestMs());
        working.push_back(double(endNs - workingStartNs) / 1e6);
        RunFor(100);

        // The upload sends the image file just retrieved; the first block goes out
        // right after the progress bar is shown at 0.
        done = settled = false;
        qint64 firstBlockNs = -1;
        const auto first = QObject::connect(&sync, &SyncSession::progressChanged,
                                            [&](bool visible, int value, int) {
                                                if (firstBlockNs < 0 && visible && value == 0)
                                                    firstBlockNs = clock.nsecsElapsed();
                                            });
        ctx.locks().lockAll();
        sync.ScheduleUpload();
        const bool verified = WaitFor(done, &sync, &SyncSession::verificationFinished, kLimitMs);
        QObject::disconnect(first);
        if (!verified || firstBlockNs < 0 || !settle()) {
            std::fprintf(stderr, "verified upload did not finish\n");
            return 1;
        }
        const double ms = double(endNs - firstBlockNs) / 1e6;
        upload.push_back(ms);
        uploadWithoutPause.push_back(ms - timings.verifiedPauseMs);
    }

    std::printf("%d runs against the in-process emulator %s\n", runs,
                usbFrames ? "on full-speed USB frames" : "answering at once");
    Print("image retrieval", image, kImageBlocks * kPerBlockMs);
    Print("verified upload", upload,
          (kUploadBlocks + kImageBlocks) * kPerBlockMs + timings.verifiedPauseMs);
    Print("  without pause", uploadWithoutPause, (kUploadBlocks + kImageBlocks) * kPerBlockMs);
    Print("working block", working, kWorkingBlocks * kPerBlockMs);
    const double gap = *std::max_element(gaps.begin(), gaps.end());
    std::printf("during the retrievals the event loop went at most %.1f ms without running: "
                "%.1f ms / 16 ms = %.2f\n",
                gap, gap, gap / 16.0);
    return 0;
}
