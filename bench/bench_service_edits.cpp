// The service's share of an edit, against the emulated amplifier on the frames of a full-speed
// USB link, all on loopback:
//  - a PATCH from a client to the amplifier's acknowledgement, beside the same edit made by the
//    program itself (the link's own time): goal, the PATCH within 2 ms more (medians);
//  - a change to all of 32 WebSocket clients: from the edit to the last client's receipt of its
//    notice, goal within 20 ms at the 99th percentile.
// The clients run on threads of their own, as other programs would.
// Usage: bench_service_edits [edits]
#include "BenchAmplifier.h"
#include "link/SocketHidBackend.h"
#include "service/AmplifierService.h"
#include "service/Confirmation.h"
#include "session/Session.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QWebSocket>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace veltra;
using namespace veltra::bench;
using Clock = std::chrono::steady_clock;

namespace {

// The access code the service is started with; the HTTP client sends it as a bearer token and each
// watcher as its first WebSocket message.
const QByteArray kCode = "benchcode234567";

// Turns a steady-clock duration into fractional milliseconds, so 1,500 µs gives 1.5.
double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Sorts its own copy and takes the element at floor(p × size), clamped to the last: with 200
// values, p = 0.5 picks index 100 and p = 0.99 index 198. main always passes at least ten values.
double Percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

// A client of the API on a kept-alive connection, blocking, for a thread of its own.
class HttpClient
{
public:
    // Connects at once and blocks; TCP_NODELAY keeps small requests from waiting on Nagle's
    // algorithm, which would add to every measured round trip. ok_ records whether the connection
    // came up.
    explicit HttpClient(quint16 port)
    {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ok_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        const int one = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        port_ = port;
    }
    ~HttpClient() { close(fd_); }

    // The status of the answer, 0 when none came.
    int Patch(const QByteArray& body)
    {
        // Content-Length must match the body exactly, since the connection stays open and the next
        // request follows straight after.
        const QByteArray request =
            "PATCH /api/v1/amplifiers/1/values HTTP/1.1\r\nHost: 127.0.0.1:" +
            QByteArray::number(port_) + "\r\nAuthorization: Bearer " + kCode +
            "\r\nContent-Type: application/json\r\nContent-Length: " +
            QByteArray::number(body.size()) + "\r\n\r\n" + body;
        if (!ok_ || send(fd_, request.constData(), std::size_t(request.size()), 0) < 0)
            return 0;
        QByteArray answer;
        char buffer[4096];
        for (;;) {
            const qsizetype end = answer.indexOf("\r\n\r\n");
            if (end >= 0) {
                const QByteArray head = answer.left(end).toLower();
                // The length is read from the lowercased header: 15 skips "content-length:", so a
                // line "content-length: 2" yields 2.
                const qsizetype at = head.indexOf("content-length:");
                const qsizetype lineEnd = head.indexOf("\r\n", at);
                const qsizetype length =
                    head.mid(at + 15, lineEnd < 0 ? -1 : lineEnd - at - 15).trimmed().toLongLong();
                // The body is complete once the buffer holds the headers, the blank line's 4 bytes
                // and length more; the status is bytes 9 to 11 of a line such as "HTTP/1.1 200
                // OK", here 200.
                if (answer.size() >= end + 4 + length)
                    return answer.mid(9, 3).toInt();
            }
            const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0)
                return 0;
            answer.append(buffer, n);
        }
    }

private:
    int fd_ = -1;
    bool ok_ = false;
    quint16 port_ = 0;
};

// Clients of the event stream on a thread of their own; each notes when the notice of every
// change arrives.
class Watchers : public QObject
{
public:
    Watchers(int count, quint16 port) : count_(count), port_(port) {}

    // Must run on the thread this object was moved to, as main arranges with invokeMethod, so the
    // sockets, created as its children, deliver their signals there. Each sends the code once
    // connected.
    void Start()
    {
        for (int i = 0; i < count_; ++i) {
            auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
            connect(socket, &QWebSocket::connected, socket,
                    [socket] { socket->sendTextMessage("{\"code\": \"" + kCode + "\"}"); });
            // The time is taken before parsing and locking, so neither counts toward the measured
            // delay.
            connect(socket, &QWebSocket::textMessageReceived, socket, [this](const QString& text) {
                const Clock::time_point now = Clock::now();
                const QJsonObject m = QJsonDocument::fromJson(text.toUtf8()).object();
                // The main thread polls admitted() and heard() while this thread writes, so every
                // access goes through mutex_.
                std::lock_guard lock(mutex_);
                // A "state" message marks a client admitted; each "changed" notice adds this
                // client's arrival time under its sequence.
                if (m["type"].toString() == "state")
                    ++admitted_;
                else if (m["type"].toString() == "changed")
                    heard_[m["sequence"].toInteger()].push_back(now);
            });
            socket->open(
                QUrl(QStringLiteral("ws://127.0.0.1:%1/api/v1/amplifiers/1/events").arg(port_)));
        }
    }
    int admitted() const
    {
        std::lock_guard lock(mutex_);
        return admitted_;
    }
    // When each client heard of change `sequence`.
    std::vector<Clock::time_point> heard(qint64 sequence) const
    {
        std::lock_guard lock(mutex_);
        const auto it = heard_.find(sequence);
        return it == heard_.end() ? std::vector<Clock::time_point>() : it->second;
    }

private:
    const int count_;
    const quint16 port_;
    mutable std::mutex mutex_;
    int admitted_ = 0;
    std::map<qint64, std::vector<Clock::time_point>> heard_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int edits = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    BenchAmplifier amplifier;
    if (!amplifier.start())
        return 1;
    YesDialogs dialogs;
    Session session(
        dialogs,
        std::make_unique<SocketHidBackend>(std::vector<std::string>{amplifier.socketPath()}),
        amplifier.folder(), [] {});
    if (!session.Connect())
        return 1;
    // The edits need the working block in place; the wait gives up after 30000 with an error.
    bool applied = false;
    QObject::connect(&session, &Session::workingBlockApplied, [&] { applied = true; });
    session.RetrieveWorkingBlockNow();
    if (!WaitFor(applied, &session, &Session::workingBlockApplied, 30000)) {
        std::fprintf(stderr, "the working block did not come\n");
        return 1;
    }
    service::ServiceOptions options;
    options.accessCode = kCode;
    options.requestsPerSecond = 1e6;
    options.requestBurst = 1e6;
    // The session is served as amplifier "1", the id in every request path below.
    service::AmplifierService service(
        options, {{"1", QString::fromStdString(amplifier.socketPath()), "", &session}});
    QString error;
    if (!service.Start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // Values cycle through 1 to 20 (i = 0 gives 1, i = 20 gives 1 again), so two consecutive edits
    // never set the same value.
    const auto delay = [](int i) { return QByteArray::number(1 + i % 20); };

    // The link's own time: the edit made here, confirmed as the service confirms it.
    std::vector<double> direct;
    for (int i = 0; i < edits; ++i) {
        // The time covers the Set call only; the confirmation, created before it, is checked after
        // the clock stops.
        const Clock::time_point start = Clock::now();
        const service::Confirmation confirmation(session.context());
        session.values().Set("ch1.delay", delay(i).toStdString(), Origin::Network);
        direct.push_back(Ms(Clock::now() - start));
        if (!confirmation.AllConfirmed()) {
            std::fprintf(stderr, "an edit was not confirmed\n");
            return 1;
        }
    }

    // The same edits as PATCH requests from a client on a thread of its own.
    std::vector<double> patched;
    std::atomic<bool> done = false;
    std::atomic<int> failures = 0;
    std::thread client([&] {
        HttpClient http(service.port());
        for (int i = 0; i < edits; ++i) {
            const Clock::time_point start = Clock::now();
            if (http.Patch("{\"ch1.delay\": " + delay(i + 1) + "}") != 200)
                ++failures;
            patched.push_back(Ms(Clock::now() - start));
        }
        done = true;
    });
    // The service runs on this thread's event loop, so main keeps processing events in 5 ms slices
    // while the client thread blocks on its requests; without that no PATCH would be answered.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    client.join();
    if (failures > 0) {
        std::fprintf(stderr, "%d PATCH requests failed\n", int(failures));
        return 1;
    }
    const double directMedian = Percentile(direct, 0.5);
    const double patchMedian = Percentile(patched, 0.5);
    std::printf("PATCH to acknowledgement  median %6.2f ms (99th %6.2f); the link's own %6.2f ms "
                "(99th %6.2f): the service adds %5.2f ms, goal at most 2 ms\n",
                patchMedian, Percentile(patched, 0.99), directMedian, Percentile(direct, 0.99),
                patchMedian - directMedian);

    // One change to 32 watchers.
    constexpr int kWatchers = 32;
    QThread thread;
    Watchers watchers(kWatchers, service.port());
    // The watchers must live on their own thread before it starts; invokeMethod then queues Start
    // onto that thread.
    watchers.moveToThread(&thread);
    thread.start();
    QMetaObject::invokeMethod(&watchers, [&] { watchers.Start(); });
    // Waits up to about 10 s in 5 ms slices, processing events so the service can accept and admit
    // each client.
    for (int waited = 0; watchers.admitted() < kWatchers && waited < 10000; waited += 5)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (watchers.admitted() < kWatchers) {
        std::fprintf(stderr, "only %d watchers came in\n", watchers.admitted());
        return 1;
    }
    std::vector<double> toAll;
    for (int i = 0; i < edits; ++i) {
        // Read before the edit: its notice carries the next sequence number.
        const qint64 sequence = qint64(session.values().sequence()) + 1;
        const Clock::time_point start = Clock::now();
        session.values().Set("ch2.delay", delay(i).toStdString(), Origin::Network);
        std::vector<Clock::time_point> heard;
        const Clock::time_point limit = start + std::chrono::seconds(5);
        // Waits up to 5 s for all 32 arrivals, processing events in 1 ms slices so the service can
        // send the notices.
        while ((heard = watchers.heard(sequence)).size() < std::size_t(kWatchers) &&
               Clock::now() < limit)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (heard.size() < std::size_t(kWatchers)) {
            std::fprintf(stderr, "change %lld reached %zu watchers\n", sequence, heard.size());
            return 1;
        }
        // The latency is that of the last client to hear the change.
        toAll.push_back(Ms(*std::max_element(heard.begin(), heard.end()) - start));
    }
    // BlockingQueuedConnection deletes the sockets on their own thread and flushes their deferred
    // deletes there before it is stopped; main waits until that is done.
    QMetaObject::invokeMethod(
        &watchers,
        [&] {
            qDeleteAll(watchers.children());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        },
        Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    std::printf("a change to all %d clients  median %6.2f ms, 99th %6.2f ms: goal at most 20 ms "
                "(ratio %.2f)\n",
                kWatchers, Percentile(toAll, 0.5), Percentile(toAll, 0.99),
                Percentile(toAll, 0.99) / 20.0);
    return 0;
}
