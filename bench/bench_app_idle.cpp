// How often the window thread wakes and how much processor time the program
// takes while nothing happens: 20 s in demonstration mode (no amplifier), then
// 20 s connected to the emulated amplifier after its start-up transfers. The
// whole control application runs, main window shown (off screen unless a
// display is set). Wake-ups are the window thread's voluntary context switches;
// its processor time comes from its schedstat, the process's from getrusage
// (which, connected, includes the emulator's own threads).
// Usage: bench_app_idle [seconds]
#include "BenchAmplifier.h"
#include "app/shell/ControlApplication.h"
#include "link/SocketHidBackend.h"
#include "session/SyncSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace veltra;
using namespace veltra::bench;

namespace {

struct Sample
{
    long long switches = 0; // voluntary context switches of the window thread
    long long threadNs = 0; // its time on a processor
    long long processNs = 0;
    qint64 wallNs = 0;
};

long long StatusField(const QByteArray& status, const QByteArray& name)
{
    for (const QByteArray& line : status.split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().toLongLong();
    return -1;
}

QByteArray ReadProc(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Sample Take(long windowThread, const QElapsedTimer& clock)
{
    const QString task = QStringLiteral("/proc/self/task/%1/").arg(windowThread);
    Sample s;
    s.switches = StatusField(ReadProc(task + "status"), "voluntary_ctxt_switches");
    s.threadNs = ReadProc(task + "schedstat").split(' ').value(0).toLongLong();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ns = [](const timeval& t) { return t.tv_sec * 1000000000LL + t.tv_usec * 1000LL; };
    s.processNs = ns(usage.ru_utime) + ns(usage.ru_stime);
    s.wallNs = clock.nsecsElapsed();
    return s;
}

void Measure(const char* what, int seconds, long windowThread, double wakeGoal, double cpuGoal)
{
    QElapsedTimer clock;
    clock.start();
    const Sample a = Take(windowThread, clock);
    RunFor(seconds * 1000);
    const Sample b = Take(windowThread, clock);
    const double wall = double(b.wallNs - a.wallNs);
    const double wakes = double(b.switches - a.switches) * 1e9 / wall;
    const double threadCpu = 100.0 * double(b.threadNs - a.threadNs) / wall;
    const double processCpu = 100.0 * double(b.processNs - a.processNs) / wall;
    std::printf("%-10s %d s: window thread %.1f wake-ups/s (goal < %.0f: ratio %.2f), "
                "%.3f %% CPU; process %.3f %% CPU (goal < %.1f %%: ratio %.2f)\n",
                what, seconds, wakes, wakeGoal, wakes / wakeGoal, threadCpu, processCpu, cpuGoal,
                processCpu / cpuGoal);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    QGuiApplication::setQuitOnLastWindowClosed(false);
    const long windowThread = syscall(SYS_gettid);
    constexpr double kWakeGoal = 30;
    YesDialogs dialogs;
    // Nothing the program starts runs here.
    const ProcessStarter noProcess = [](const QString&) { return false; };

    {
        QTemporaryDir folder;
        ControlApplication demo(
            dialogs, std::make_unique<SocketHidBackend>(std::vector<std::string>{}), folder.path(),
            [] {}, SyncTimings{}, noProcess);
        demo.Demo();
        RunFor(2000); // the load's countdown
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
    if (!connected.context().link.FindTheHid()) { // its found reaction opens the main window
        std::fprintf(stderr, "emulator not found\n");
        return 1;
    }
    QElapsedTimer startUp;
    startUp.start();
    while (connected.sync().versionRequestPending() && startUp.elapsed() < 30000)
        RunFor(100);
    // The processing banner the working-block retrieval shows animates for a
    // while (five 1.5 s ticks): measure after it.
    RunFor(10000);
    Measure("connected", seconds, windowThread, kWakeGoal, 0.3);
    return 0;
}
