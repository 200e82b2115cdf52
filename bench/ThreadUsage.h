#pragma once
// How often the window thread wakes and how much processor time it and the whole
// process take over a span: wake-ups are the thread's voluntary context switches,
// its time on a processor comes from its schedstat, the process's from getrusage
// (which includes an in-process emulator's threads while one runs).
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace veltra::bench {

struct UsageSample
{
    long long switches = 0; // voluntary context switches of the window thread
    long long threadNs = 0; // its time on a processor
    long long processNs = 0;
    qint64 wallNs = 0;
};

inline long WindowThreadId()
{
    return syscall(SYS_gettid);
}

inline UsageSample TakeUsage(long windowThread, const QElapsedTimer& clock)
{
    const auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QString task = QStringLiteral("/proc/self/task/%1/").arg(windowThread);
    UsageSample s;
    for (const QByteArray& line : read(task + "status").split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:"))
            s.switches = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    s.threadNs = read(task + "schedstat").split(' ').value(0).toLongLong();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ns = [](const timeval& t) { return t.tv_sec * 1000000000LL + t.tv_usec * 1000LL; };
    s.processNs = ns(usage.ru_utime) + ns(usage.ru_stime);
    s.wallNs = clock.nsecsElapsed();
    return s;
}

// Processor time of this process's threads, those of the in-process emulator (its thread is
// named after the emulator, cut to the system's 15 characters) or all the others.
inline long long ThreadsCpuNs(bool emulator)
{
    const auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    long long ns = 0;
    const QString tasks = QStringLiteral("/proc/self/task/");
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (read(tasks + task + "/comm").startsWith("veltra-amp-emu") != emulator)
            continue;
        ns += read(tasks + task + "/schedstat").split(' ').value(0).toLongLong();
    }
    return ns;
}

// What the program costs: every thread but the emulator's.
inline long long ProgramCpuNs()
{
    return ThreadsCpuNs(false);
}

// The emulator does the same work for the same transfer every time: how long that takes it
// shows how fast the machine is running at the moment.
inline long long EmulatorCpuNs()
{
    return ThreadsCpuNs(true);
}

// The figures between two samples.
struct Usage
{
    double wakesPerSecond = 0;
    double threadCpuPercent = 0;
    double processCpuPercent = 0;
    double processCpuMs = 0;
    double wallMs = 0;
};

inline Usage Between(const UsageSample& a, const UsageSample& b)
{
    const double wall = double(b.wallNs - a.wallNs);
    Usage u;
    u.wakesPerSecond = double(b.switches - a.switches) * 1e9 / wall;
    u.threadCpuPercent = 100.0 * double(b.threadNs - a.threadNs) / wall;
    u.processCpuPercent = 100.0 * double(b.processNs - a.processNs) / wall;
    u.processCpuMs = double(b.processNs - a.processNs) / 1e6;
    u.wallMs = wall / 1e6;
    return u;
}

} // namespace veltra::bench
