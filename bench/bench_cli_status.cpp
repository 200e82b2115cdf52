// `veltra status` from process start to exit against the emulated amplifier at
// full-speed pacing (one report per millisecond each way), beside the bound of
// the working-block retrieval it runs: 129 blocks, each a block and its
// acknowledgement, 2 ms a block = 258 ms. Goal: the whole command within 1.15 x
// that bound, so starting, finding and opening the amplifier and printing cost
// little beside the transfer itself.
// Usage: bench_cli_status [runs]
#include "PacedEmulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double kBoundMs = 129 * 2.0;
constexpr double kGoalRatio = 1.15;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    bench::PacedEmulator amplifier;
    if (!amplifier.started)
        return 1;
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VELTRA_HOME", home.path());
    environment.remove("VELTRA_HID_SOCKETS");
    const QStringList arguments{"status", "--device",
                                QString::fromStdString(amplifier.settings.socketPath)};

    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        QProcess veltra;
        veltra.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        veltra.start(QStringLiteral(VELTRA_CLI), arguments);
        if (!veltra.waitForFinished(30000) || veltra.exitCode() != 0) {
            std::fprintf(stderr, "veltra status failed: %s\n",
                         veltra.readAllStandardError().constData());
            return 1;
        }
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    const double worst = ms.back();
    std::printf("veltra status      median %7.1f ms, worst %7.1f ms, bound %7.1f ms: ratio %.2f "
                "(worst %.2f), goal %.2f\n",
                median, worst, kBoundMs, median / kBoundMs, worst / kBoundMs, kGoalRatio);
    return 0;
}
