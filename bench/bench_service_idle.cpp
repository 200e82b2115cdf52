// `veltra serve` while 32 WebSocket clients watch and nothing changes, measured from outside
// the running program (its /proc entries) against the emulated amplifier on the frames of a
// full-speed USB link:
//  - processor time over the span, goal under 0.1 % of a core, beside that of the same program
//    over the same span before any client came (what holding the amplifier costs);
//  - memory each idle client costs (resident size before and after they came, shared out),
//    goal under 200 kB.
// Usage: bench_service_idle [seconds]
#include "PacedEmulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QWebSocket>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The time a process's threads spent on a processor, in nanoseconds (their schedstat, finer
// than the clock ticks of its stat).
long long ProcessorNs(qint64 pid)
{
    long long ns = 0;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks + "/" + task + "/schedstat");
        if (file.open(QIODevice::ReadOnly))
            ns += file.readAll().split(' ').value(0).toLongLong();
    }
    return ns;
}

long long ResidentKiB(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

void RunFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

quint16 FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    constexpr int kClients = 32;
    bench::PacedEmulator amplifier;
    if (!amplifier.started)
        return 1;
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VELTRA_HOME", home.path() + "/data");
    environment.insert("XDG_CONFIG_HOME", home.path() + "/config");
    environment.insert("XDG_RUNTIME_DIR", home.path());
    environment.remove("VELTRA_HID_SOCKETS");
    const quint16 port = FreePort();
    QProcess serve;
    serve.setProcessEnvironment(environment);
    serve.start(QStringLiteral(VELTRA_CLI),
                {"serve", "--device", QString::fromStdString(amplifier.settings.socketPath),
                 "--listen", QStringLiteral("127.0.0.1:%1").arg(port)});
    if (!serve.waitForReadyRead(30000) || !serve.readLine().startsWith("serving")) {
        std::fprintf(stderr, "veltra serve did not start: %s\n",
                     serve.readAllStandardError().constData());
        return 1;
    }
    QFile codeFile(home.path() + "/config/veltra/remote-access-code");
    if (!codeFile.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray code = codeFile.readAll().trimmed();
    const qint64 pid = serve.processId();
    RunFor(2000);
    const long long before = ResidentKiB(pid);
    const auto share = [&] {
        const long long nsBefore = ProcessorNs(pid);
        QElapsedTimer span;
        span.start();
        RunFor(seconds * 1000);
        return 100.0 * double(ProcessorNs(pid) - nsBefore) / 1e9 /
               (double(span.elapsed()) / 1000.0);
    };
    const double alone = share();

    std::vector<std::unique_ptr<QWebSocket>> clients;
    int admitted = 0;
    for (int i = 0; i < kClients; ++i) {
        auto socket = std::make_unique<QWebSocket>();
        QWebSocket* s = socket.get();
        QObject::connect(s, &QWebSocket::connected, s,
                         [s, &code] { s->sendTextMessage("{\"code\": \"" + code + "\"}"); });
        QObject::connect(s, &QWebSocket::textMessageReceived, s, [&admitted](const QString& t) {
            admitted += t.contains("\"type\": \"state\"") || t.contains("\"type\":\"state\"");
        });
        s->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/v1/amplifiers/1/events").arg(port)));
        clients.push_back(std::move(socket));
    }
    for (int waited = 0; admitted < kClients && waited < 10000; waited += 50)
        RunFor(50);
    if (admitted < kClients) {
        std::fprintf(stderr, "only %d of %d clients came in\n", admitted, kClients);
        return 1;
    }
    RunFor(2000);
    const long long after = ResidentKiB(pid);

    const double percent = share();
    const double perClient = double(after - before) / kClients;
    std::printf("veltra serve, %d idle clients, %d s: %.3f %% of a core (goal under 0.1 %%: ratio "
                "%.2f; %.3f %% without clients)\n",
                kClients, seconds, percent, percent / 0.1, alone);
    std::printf("memory: %.0f kB a client (resident %lld kB before, %lld kB after; goal under "
                "200 kB: ratio %.2f)\n",
                perClient, before, after, perClient / 200.0);
    clients.clear();
    serve.terminate();
    serve.waitForFinished(5000);
    return 0;
}
