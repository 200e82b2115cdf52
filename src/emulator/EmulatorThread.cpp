/*
 * Hosts an EmulatorServer on a dedicated QThread. start() creates the server on the calling
 * thread, moves it to the worker thread and runs its start there with a blocking queued call, so
 * the result is known before start() returns. stop() reverses that path. The remaining methods
 * forward to the server while one exists and give idle defaults otherwise, so waitFor is false
 * until start() has succeeded.
 */
#include "emulator/EmulatorThread.h"

namespace veltra::emulator {

EmulatorThread::EmulatorThread(EmulatorSettings settings) : settings_(std::move(settings))
{
    thread_.setObjectName("veltra-amp-emulator");
}

EmulatorThread::~EmulatorThread()
{
    stop();
}

bool EmulatorThread::start(std::string* error)
{
    if (server_)
        return true;
    auto* server = new EmulatorServer(settings_);
    server->moveToThread(&thread_);
    thread_.start();
    bool started = false;
    std::string why;
    // The blocking queued call runs the lambda on the server's thread while this thread waits,
    // which is why started and why can be captured by reference.
    QMetaObject::invokeMethod(
        server, [&] { started = server->start(&why); }, Qt::BlockingQueuedConnection);
    if (!started) {
        if (error)
            *error = why;
        // The failed server is stored so that stop() can stop it, join the thread and delete it.
        server_ = server;
        stop();
        return false;
    }
    server_ = server;
    return true;
}

void EmulatorThread::stop()
{
    if (!server_)
        return;
    // The server's notifiers and timers must end on its own thread; then it
    // comes back here to be deleted once that thread has finished.
    QThread* here = QThread::currentThread();
    EmulatorServer* server = server_;
    QMetaObject::invokeMethod(
        server,
        [server, here] {
            server->stop();
            // The server must be moved from the thread it currently lives on, so it is handed back
            // from inside that thread before the delete below.
            server->moveToThread(here);
        },
        Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    delete server;
    server_ = nullptr;
}

EmulatorState EmulatorThread::state() const
{
    if (server_)
        return server_->state();
    // Without a server the copy holds default values, except that mode is the one the server would
    // start in.
    EmulatorState idle;
    idle.mode = settings_.mode;
    return idle;
}
bool EmulatorThread::waitFor(const StateCondition& condition, int timeoutMs) const
{
    return server_ && server_->waitFor(condition, timeoutMs);
}
void EmulatorThread::clearRecords()
{
    if (server_)
        server_->clearRecords();
}
bool EmulatorThread::clearRecordsAfter(std::size_t framesSinceStart, int timeoutMs)
{
    // The target uses framesSinceStart, which clearRecords never resets, so an earlier clear does
    // not move it.
    if (!waitFor(ReceivedSinceStartAtLeast(framesSinceStart), timeoutMs))
        return false;
    clearRecords();
    return true;
}
std::vector<std::uint8_t> EmulatorThread::flash() const
{
    return server_ ? server_->flash() : std::vector<std::uint8_t>{};
}
std::vector<std::uint8_t> EmulatorThread::firmware() const
{
    return server_ ? server_->firmware() : std::vector<std::uint8_t>{};
}
void EmulatorThread::setFaults(const EmulatorFaults& faults)
{
    if (server_)
        server_->setFaults(faults);
}

} // namespace veltra::emulator
