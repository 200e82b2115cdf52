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
    QMetaObject::invokeMethod(
        server, [&] { started = server->start(&why); }, Qt::BlockingQueuedConnection);
    if (!started) {
        if (error)
            *error = why;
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
            server->moveToThread(here);
        },
        Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    delete server;
    server_ = nullptr;
}

AmplifierMode EmulatorThread::mode() const
{
    return server_ ? server_->mode() : settings_.mode;
}
bool EmulatorThread::listening() const
{
    return server_ && server_->listening();
}
bool EmulatorThread::connected() const
{
    return server_ && server_->connected();
}
int EmulatorThread::connectionCount() const
{
    return server_ ? server_->connectionCount() : 0;
}
std::vector<EmulatorFrame> EmulatorThread::receivedFrames() const
{
    return server_ ? server_->receivedFrames() : std::vector<EmulatorFrame>{};
}
std::vector<std::vector<std::uint8_t>> EmulatorThread::receivedPayloads() const
{
    return server_ ? server_->receivedPayloads() : std::vector<std::vector<std::uint8_t>>{};
}
std::vector<std::vector<std::uint8_t>> EmulatorThread::sentPayloads() const
{
    return server_ ? server_->sentPayloads() : std::vector<std::vector<std::uint8_t>>{};
}
void EmulatorThread::clearRecords()
{
    if (server_)
        server_->clearRecords();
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
bool EmulatorThread::waitForReceived(std::size_t count, int timeoutMs) const
{
    return server_ && server_->waitForReceived(count, timeoutMs);
}
bool EmulatorThread::waitForListening(AmplifierMode mode, int timeoutMs) const
{
    return server_ && server_->waitForListening(mode, timeoutMs);
}
bool EmulatorThread::waitForDisconnected(int timeoutMs) const
{
    return server_ && server_->waitForDisconnected(timeoutMs);
}

} // namespace veltra::emulator
