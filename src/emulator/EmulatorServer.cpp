/*
 * Runs the amplifier side of the socket HID transport on one Qt thread. listen binds a nonblocking
 * SOCK_SEQPACKET Unix socket, acceptPending takes a single client and sends it the identity
 * message, and readConnection passes each output report, held back to its simulated USB frame when
 * usbFrames is on, through ReceiveParser into AmplifierModel. The model's actions go to perform,
 * which encodes replies into input reports and queues them with a due time; pump sends them in
 * order under reply delay, pacing and frame limits, and also carries out queued close and restart
 * actions. mutex_ guards model_ and state_ for other threads, and changed_ wakes waitFor after
 * every state change.
 */
#include "emulator/EmulatorServer.h"

#include "link/SocketHidIdentity.h"
#include "protocol/ControlFrame.h"

#include <QDebug>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace veltra::emulator {

namespace {

constexpr int kPersistDelayMs = 200; // writes coalesce during block transfers
constexpr int kListenBacklog = 8;
// Larger than one 65-byte report; recv cuts a longer packet to this size.
constexpr std::size_t kMaxReport = 256;

// Upper-case hex pairs joined by spaces, e.g. {0x05, 0x2F} gives "05 2F"; an empty vector gives
// "".
std::string Hex(const std::vector<std::uint8_t>& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t b : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

std::string SystemError(const std::string& what, const std::string& path)
{
    // Must run right after the failing call, before anything else can change errno.
    return what + " " + path + ": " + std::strerror(errno);
}

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path and its terminating NUL, so the length has to be strictly less
    // than the array; an empty path is refused too.
    if (path.empty() || path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// A socket file left behind by an emulator that was killed can be replaced;
// one that still answers belongs to a running emulator, and anything that is
// not a socket is none of our business.
bool ClearStaleSocket(const std::string& path, const sockaddr_un& address, std::string* error)
{
    struct stat info
    {
    };
    // When lstat fails there is nothing to clear; bind reports any further problem.
    if (::lstat(path.c_str(), &info) != 0)
        return true;
    if (!S_ISSOCK(info.st_mode)) {
        if (error)
            *error = "Not a socket, left alone: " + path;
        return false;
    }
    // A probe that connects means a live listener; a refused connect means a file left without a
    // listener. A probe socket that cannot be made counts as not alive.
    const int probe = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    const bool alive = probe >= 0 && ::connect(probe, reinterpret_cast<const sockaddr*>(&address),
                                               sizeof(address)) == 0;
    if (probe >= 0)
        ::close(probe);
    if (alive) {
        if (error)
            *error = "Another emulator is listening on " + path;
        return false;
    }
    ::unlink(path.c_str());
    return true;
}

} // namespace

// settings_ is declared before model_, so the model is built from the settings already moved in.
EmulatorServer::EmulatorServer(EmulatorSettings settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)),
      model_(settings_.flashPath, settings_.firmwarePath, settings_.mode, settings_.faults,
             settings_.factoryPath),
      sendTimer_(this), inboxTimer_(this), persistTimer_(this), restartTimer_(this)
{
    connect(&inboxTimer_, &DeadlineTimer::timeout, this, &EmulatorServer::takeInbox);
    // Single-shot, so start() on the persist timer restarts the wait and the restart timer fires
    // once per restart.
    persistTimer_.setSingleShot(true);
    restartTimer_.setSingleShot(true);
    connect(&sendTimer_, &DeadlineTimer::timeout, this, &EmulatorServer::pump);
    connect(&persistTimer_, &QTimer::timeout, this, &EmulatorServer::persist);
    connect(&restartTimer_, &QTimer::timeout, this, &EmulatorServer::finishRestart);
}

EmulatorServer::~EmulatorServer()
{
    stop();
}

bool EmulatorServer::start(std::string* error)
{
    // A second start changes nothing.
    if (started_)
        return true;
    {
        std::lock_guard lock(mutex_);
        // The model is opened before listening, so no client can reach an unopened flash file.
        FileResult opened = model_.open();
        if (!opened) {
            if (error)
                *error = opened.error();
            return false;
        }
    }
    if (!listen(error))
        return false;
    // Set only after both steps succeed, so a failed start leaves stop() with nothing to undo.
    started_ = true;
    note(std::string("amplifier emulator in ") + ModeName(currentMode()) + " mode on " +
         settings_.socketPath);
    return true;
}

void EmulatorServer::stop()
{
    if (!started_)
        return;
    started_ = false;
    sendTimer_.stop();
    inboxTimer_.stop();
    restartTimer_.stop();
    persistTimer_.stop();
    closeConnection("emulator stopped");
    queue_.clear();
    stopListening();
    persist();
}

bool EmulatorServer::listen(std::string* error)
{
    const std::string& path = settings_.socketPath;
    sockaddr_un address{};
    if (!FillAddress(path, address)) {
        if (error)
            *error = "Unusable socket path: " + path;
        return false;
    }
    if (!ClearStaleSocket(path, address, error))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (error)
            *error = SystemError("Cannot create a socket for", path);
        return false;
    }
    struct stat info
    {
    };
    // Only the user who runs the emulator may talk to it; connections are
    // refused until listen(), so the mode is set before anyone can connect.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, kListenBacklog) != 0 ||
        ::stat(path.c_str(), &info) != 0) {
        if (error)
            *error = SystemError("Cannot listen on", path);
        ::close(fd);
        return false;
    }
    // Device and inode are kept so stopListening removes only this file and not a socket another
    // emulator created later at the same path.
    listenFd_ = fd;
    socketDevice_ = info.st_dev;
    socketInode_ = info.st_ino;
    listenNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(listenNotifier_, &QSocketNotifier::activated, this, &EmulatorServer::acceptPending);
    {
        std::lock_guard lock(mutex_);
        state_.listening = true;
    }
    // Wakes waitFor callers so they see the new listening state.
    changed_.notify_all();
    return true;
}

void EmulatorServer::stopListening()
{
    if (listenFd_ < 0)
        return;
    delete listenNotifier_;
    listenNotifier_ = nullptr;
    ::close(listenFd_);
    listenFd_ = -1;
    // Remove the socket file only while it is still ours.
    struct stat info
    {
    };
    if (::lstat(settings_.socketPath.c_str(), &info) == 0 && info.st_dev == socketDevice_ &&
        info.st_ino == socketInode_)
        ::unlink(settings_.socketPath.c_str());
    {
        std::lock_guard lock(mutex_);
        state_.listening = false;
    }
    changed_.notify_all();
}

void EmulatorServer::acceptPending()
{
    // Disabling the notifier leaves the waiting client in the backlog instead of busy-looping;
    // closeConnection enables it again.
    if (connectionFd_ >= 0) {
        // One connection at a time: the next is taken when this one ends.
        listenNotifier_->setEnabled(false);
        return;
    }
    // A failed accept, e.g. a client that already left, just returns with the notifier still
    // enabled.
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0)
        return;
    HidInterfaceInfo info;
    info.vendorId = kVendorId;
    info.productId = kProductId;
    info.release = kRelease;
    info.inputReportLength = kReportLength;
    info.outputReportLength = kReportLength;
    info.usagePage = kUsagePage;
    info.usage = kUsage;
    const auto identity = EncodeSocketHidIdentity(info);
    // The identity must be the first message; a failed or short send drops the client before it
    // counts as connected.
    if (::send(fd, identity.data(), identity.size(), MSG_NOSIGNAL | MSG_DONTWAIT) !=
        ssize_t(identity.size())) {
        ::close(fd); // the client gave up already
        return;
    }
    connectionFd_ = fd;
    // Resetting the parser and frame schedule keeps a partial frame or frame timing of the
    // previous client from affecting this one.
    parser_.reset();
    frames_.reset();
    listenNotifier_->setEnabled(false);
    readNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(readNotifier_, &QSocketNotifier::activated, this, &EmulatorServer::readConnection);
    writeNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Write, this);
    writeNotifier_->setEnabled(false);
    // The write notifier is enabled only when a send would block; it turns itself off again and
    // lets pump retry.
    connect(writeNotifier_, &QSocketNotifier::activated, this, [this] {
        writeNotifier_->setEnabled(false);
        pump();
    });
    ModelActions actions;
    {
        std::lock_guard lock(mutex_);
        state_.connected = true;
        ++state_.connections;
        // The actions are carried out after the lock is released because perform takes mutex_
        // itself and std::mutex is not recursive.
        actions = model_.connected();
    }
    changed_.notify_all();
    note("connected");
    perform(std::move(actions));
}

void EmulatorServer::readConnection()
{
    const int fd = connectionFd_;
    std::uint8_t report[kMaxReport];
    // Reads until recv would block; the fd check stops the loop once a Close action or an error
    // has ended this connection inside handleReport.
    while (connectionFd_ == fd && fd >= 0) {
        const ssize_t got = ::recv(fd, report, sizeof(report), MSG_DONTWAIT);
        if (got > 0 && settings_.usbFrames) {
            // In USB-frame mode the report waits with its arrival frame; the timer is armed only
            // when idle, since takeInbox re-arms it for the next one.
            const std::int64_t frame = frames_.deliver(nowNs());
            inbox_.push_back({{report, report + got}, frame});
            if (!inboxTimer_.isActive())
                startAt(inboxTimer_, UsbFrameSchedule::StartOf(inbox_.front().frame));
        } else if (got > 0) {
            handleReport(report, std::size_t(got));
        } else if (got == 0) {
            closeConnection("closed by the computer");
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return;
        } else {
            closeConnection("connection failed");
        }
    }
}

void EmulatorServer::handleReport(const std::uint8_t* bytes, std::size_t size)
{
    const int fd = connectionFd_;
    // Stops consuming bytes when an action closed the connection halfway through the report.
    for (std::size_t i = 0; i < size && connectionFd_ == fd; ++i) {
        if (!parser_.feed(bytes[i]))
            continue;
        const ReceivedFrame& frame = parser_.frame();
        if ((frame.type >> 4) != 0xA)
            continue; // not addressed to the amplifier
        // Only the first frame.length bytes of the parser's payload buffer belong to this frame.
        EmulatorFrame received{frame.type,
                               frame.sequence,
                               {frame.payload.begin(), frame.payload.begin() + frame.length}};
        // The logged bytes are the frame re-encoded from what was parsed, not the raw report.
        note("<- " + Hex(EncodeFrame(received.payload, received.type, received.sequence)));
        ModelActions actions;
        {
            std::lock_guard lock(mutex_);
            actions = model_.receive(received.payload);
            state_.recordReceived(std::move(received), settings_.recordLimit);
            // Each write that dirties the model restarts the wait, so a burst of block writes is
            // saved once, after the burst ends.
            if (model_.dirty())
                persistTimer_.start(kPersistDelayMs);
        }
        changed_.notify_all();
        perform(std::move(actions));
    }
}

void EmulatorServer::takeInbox()
{
    // Handles every report whose frame has come, in arrival order, then arms the timer for the
    // earliest one still waiting.
    const std::int64_t frame = UsbFrameSchedule::FrameOf(nowNs());
    while (!inbox_.empty() && inbox_.front().frame <= frame) {
        const Incoming next = std::move(inbox_.front());
        inbox_.pop_front();
        handleReport(next.report.data(), next.report.size());
    }
    if (!inbox_.empty())
        startAt(inboxTimer_, UsbFrameSchedule::StartOf(inbox_.front().frame));
}

qint64 EmulatorServer::nowNs() const
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(DeadlineTimer::Clock::now() -
                                                                origin_)
        .count();
}

void EmulatorServer::startAt(DeadlineTimer& timer, qint64 dueNs)
{
    timer.startAt(origin_ + std::chrono::nanoseconds(dueNs));
}

void EmulatorServer::perform(ModelActions actions)
{
    EmulatorFaults faults;
    {
        std::lock_guard lock(mutex_);
        faults = model_.faults();
    }
    // One due time covers all actions of a single cause; a negative delay counts as 0, and a 50 ms
    // delay gives now plus 50,000,000 ns.
    const qint64 due = nowNs() + qint64(std::max(0, faults.replyDelayMs)) * 1'000'000;
    for (ModelAction& action : actions) {
        if (action.kind == ModelAction::Note) {
            note(action.note);
            continue;
        }
        if (!action.note.empty())
            note(action.note);
        Outgoing out{action.kind, {}, std::move(action.payload), due};
        if (out.kind == ModelAction::Send) {
            // sequence_ is 8 bits and wraps from 255 to 0.
            auto frame = EncodeFrame(out.payload, kReplyType, sequence_++);
            // framesSent_ starts at 0 and is never reset, so the Nth frame of the whole run
            // matches once, and a corruptChecksum of 0 never matches.
            if (++framesSent_ == faults.corruptChecksum) {
                // Flips every bit of the second-to-last byte of the encoded frame.
                frame[frame.size() - 2] ^= 0xFF;
                note("fault: checksum of frame " + std::to_string(framesSent_) + " corrupted");
            }
            // Byte 0 of the report stays 0 and the frame is copied from byte 1; the rest of the 65
            // bytes stay zero.
            out.report.assign(kReportLength, 0);
            std::copy(frame.begin(), frame.end(), out.report.begin() + 1);
        }
        queue_.push_back(std::move(out));
    }
    pump();
}

void EmulatorServer::pump()
{
    // Strict order: an item that is not yet due blocks everything behind it.
    while (!queue_.empty()) {
        Outgoing& next = queue_.front();
        const qint64 now = nowNs();
        if (next.dueNs > now) {
            startAt(sendTimer_, next.dueNs);
            return;
        }
        // Close and restart take effect at their due time, in sequence with the replies around
        // them.
        if (next.kind == ModelAction::Close) {
            queue_.pop_front();
            closeConnection("connection dropped");
            continue;
        }
        if (next.kind == ModelAction::Restart) {
            queue_.pop_front();
            beginRestart();
            continue;
        }
        // Replies queued for a connection that has ended are dropped.
        if (connectionFd_ < 0) {
            queue_.pop_front();
            continue;
        }
        const qint64 paceNs = qint64(settings_.paceMs) * 1'000'000;
        // Example: pace 1 ms, last send at 10.2 ms, now 10.5 ms, so the timer is set for 11.2 ms.
        if (paceNs > 0 && lastSendNs_ >= 0 && now - lastSendNs_ < paceNs) {
            startAt(sendTimer_, lastSendNs_ + paceNs);
            return;
        }
        if (settings_.usbFrames && frames_.earliestSend(next.dueNs) > now) {
            startAt(sendTimer_, frames_.earliestSend(next.dueNs));
            return;
        }
        const ssize_t sent = ::send(connectionFd_, next.report.data(), next.report.size(),
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        // The report stays at the head of the queue until the write notifier calls pump again.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            writeNotifier_->setEnabled(true); // the computer is not reading yet
            return;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        // A short send or any other error ends the connection; closeConnection then drops the
        // other queued replies.
        if (sent != ssize_t(next.report.size())) {
            closeConnection("cannot send");
            continue;
        }
        lastSendNs_ = now;
        frames_.sent(now);
        // The log shows bytes from 1 to the payload size plus 6, which leaves out the report
        // number and zero padding.
        const std::size_t frameSize = next.payload.size() + 6;
        note("-> " +
             Hex({next.report.begin() + 1, next.report.begin() + 1 + std::ptrdiff_t(frameSize)}));
        {
            std::lock_guard lock(mutex_);
            // The payload is moved out only after logging, and the item is popped right after.
            state_.recordSent(std::move(next.payload), settings_.recordLimit);
        }
        queue_.pop_front();
        changed_.notify_all();
    }
}

void EmulatorServer::closeConnection(const char* why)
{
    // Calling it twice is harmless; the second call finds no connection.
    if (connectionFd_ < 0)
        return;
    delete readNotifier_;
    delete writeNotifier_;
    readNotifier_ = writeNotifier_ = nullptr;
    ::close(connectionFd_);
    connectionFd_ = -1;
    // Reports still held back belong to the closed connection and are discarded.
    inbox_.clear();
    inboxTimer_.stop();
    // Replies for the closed connection are void; a pending restart is not.
    std::erase_if(queue_, [](const Outgoing& o) { return o.kind != ModelAction::Restart; });
    {
        std::lock_guard lock(mutex_);
        state_.connected = false;
        model_.disconnected();
    }
    changed_.notify_all();
    note(std::string("disconnected: ") + why);
    // The flash is written at once instead of waiting for the persist timer.
    persist();
    if (listenNotifier_)
        listenNotifier_->setEnabled(true); // take the next client, if one waits
}

void EmulatorServer::beginRestart()
{
    // Closing and removing the socket file makes the device vanish for restartMs; new clients fail
    // to connect until finishRestart listens again.
    closeConnection("restarting");
    stopListening();
    persist();
    restartTimer_.start(std::max(0, settings_.restartMs));
}

void EmulatorServer::finishRestart()
{
    {
        std::lock_guard lock(mutex_);
        // The model restarts before listening resumes, so the next client meets the state after
        // the restart.
        model_.restart();
    }
    std::string error;
    if (!listen(&error)) {
        // On failure the server stays not listening while started_ remains true; stop() still
        // cleans up.
        qWarning("veltra-amp-emulator: %s", error.c_str());
        return;
    }
    note(std::string("back in ") + ModeName(currentMode()) + " mode");
}

void EmulatorServer::persist()
{
    // A direct call replaces any pending save from the timer.
    persistTimer_.stop();
    FileResult result = FileResult::Success();
    {
        std::lock_guard lock(mutex_);
        result = model_.persist();
    }
    if (!result)
        qWarning("veltra-amp-emulator: %s", result.error().c_str());
}

void EmulatorServer::note(const std::string& text) const
{
    if (settings_.log)
        settings_.log(text);
}

AmplifierMode EmulatorServer::currentMode() const
{
    std::lock_guard lock(mutex_);
    return model_.mode();
}

EmulatorState EmulatorServer::state() const
{
    std::lock_guard lock(mutex_);
    // state_ is mutable so the mode can be refreshed here under the lock; the caller gets a copy.
    state_.mode = model_.mode();
    return state_;
}

void EmulatorServer::clearRecords()
{
    std::lock_guard lock(mutex_);
    state_.clearRecords();
}

std::vector<std::uint8_t> EmulatorServer::flash() const
{
    std::lock_guard lock(mutex_);
    return model_.flash().content();
}

std::vector<std::uint8_t> EmulatorServer::firmware() const
{
    std::lock_guard lock(mutex_);
    return model_.firmware().content();
}

void EmulatorServer::setFaults(const EmulatorFaults& faults)
{
    std::lock_guard lock(mutex_);
    model_.setFaults(faults);
}

bool EmulatorServer::waitFor(const StateCondition& condition, int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    // The predicate runs under mutex_, so a condition that calls back into this server would
    // deadlock; spurious wakeups are re-checked and the last result is returned.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        state_.mode = model_.mode();
        return condition(state_);
    });
}

} // namespace veltra::emulator
