/*
 * Connects to HID interfaces served over Unix SOCK_SEQPACKET sockets. The backend lists the
 * configured paths as bare interface entries. open connects to a path, waits up to
 * kIdentityTimeoutMs for the identity message, and wraps the socket in a SocketHidDevice holding
 * the decoded info. The device sends each report as one message and reads into a buffer of the
 * input-report length. It polls the socket together with an eventfd, so interruptRead can end a
 * waiting read from another thread.
 */
#include "link/SocketHidBackend.h"

#include "link/SocketHidIdentity.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace veltra {

namespace {

class SocketHidDevice : public HidDevice
{
public:
    // eventfd can fail and leave wake_ at -1; every use checks wake_ >= 0, so read then polls only
    // the socket and interruptRead does nothing.
    SocketHidDevice(int fd, HidInterfaceInfo info)
        : fd_(fd), wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), info_(std::move(info))
    {
    }
    ~SocketHidDevice() override
    {
        ::close(fd_);
        if (wake_ >= 0)
            ::close(wake_);
    }

    const HidInterfaceInfo& info() const override { return info_; }
    uintptr_t handleValue() const override { return static_cast<uintptr_t>(fd_); }
    int lastError() const override { return lastError_; }

    bool write(const std::vector<uint8_t>& report) override
    {
        // MSG_NOSIGNAL makes a vanished peer fail with EPIPE in errno instead of raising SIGPIPE;
        // a short send also counts as a failure.
        const ssize_t sent = ::send(fd_, report.data(), report.size(), MSG_NOSIGNAL);
        lastError_ = sent < 0 ? errno : 0;
        return sent == static_cast<ssize_t>(report.size());
    }

    ReadResult read(std::vector<uint8_t>& report, int timeoutMs) override
    {
        // Sized and zeroed before the wait, so a Timeout or Failure hands back zeros of the
        // input-report length.
        report.assign(info_.inputReportLength, 0);
        pollfd p[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
        int ready;
        do {
            // After EINTR the poll starts again with the full timeoutMs, so the total wait can run
            // past it.
            ready = ::poll(p, wake_ >= 0 ? 2 : 1, timeoutMs);
        } while (ready < 0 && errno == EINTR);
        if (ready == 0)
            return ReadResult::Timeout;
        if (ready < 0)
            return ReadResult::Failure;
        // Draining the counter re-arms the eventfd; when the socket is also readable, the report
        // is still received below rather than lost.
        if (wake_ >= 0 && (p[1].revents & POLLIN)) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t taken = ::read(wake_, &count, sizeof count);
            if (!(p[0].revents & POLLIN))
                return ReadResult::Timeout;
        }
        // A message longer than the buffer is cut to the input-report length and the rest is
        // discarded; a shorter one leaves trailing zeros from the assign above.
        const ssize_t got = ::recv(fd_, report.data(), report.size(), 0);
        if (got <= 0) { // 0: the device closed the connection
            report.assign(info_.inputReportLength, 0);
            return ReadResult::Failure;
        }
        return ReadResult::Report;
    }

    void interruptRead() override
    {
        // A full counter already wakes the read: a failed write needs no handling.
        const std::uint64_t one = 1;
        if (wake_ >= 0) {
            [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
        }
    }

private:
    int fd_;
    int wake_; // an eventfd: written to end a waiting read
    HidInterfaceInfo info_;
    int lastError_ = 0;
};

} // namespace

// Splits on ':' and drops empty pieces: "a::b:" gives {"a", "b"}; the last piece, empty here, is
// taken when find returns npos and then ends the loop.
std::vector<std::string> SocketPathsFromEnvironment()
{
    std::vector<std::string> paths;
    const char* value = std::getenv("VELTRA_HID_SOCKETS");
    if (!value)
        return paths;
    std::string all(value);
    std::size_t start = 0;
    while (start <= all.size()) {
        const std::size_t end = all.find(':', start);
        std::string piece =
            all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!piece.empty())
            paths.push_back(piece);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return paths;
}

SocketHidBackend::SocketHidBackend() : paths_(SocketPathsFromEnvironment()) {}

SocketHidBackend::SocketHidBackend(std::vector<std::string> paths) : paths_(std::move(paths)) {}

std::vector<HidInterfaceInfo> SocketHidBackend::enumerate()
{
    std::vector<HidInterfaceInfo> list;
    for (const auto& path : paths_) {
        // Only the path is known here; the other fields stay at their defaults until open reads
        // the identity.
        HidInterfaceInfo info;
        info.path = path;
        list.push_back(info);
    }
    return list;
}

std::unique_ptr<HidDevice> SocketHidBackend::open(const std::string& path, int& errorNumber)
{
    errorNumber = 0;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path plus its terminating zero, so a path of exactly sizeof(sun_path)
    // bytes is refused too.
    if (path.size() >= sizeof(address.sun_path)) {
        errorNumber = ENAMETOOLONG;
        return nullptr;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        errorNumber = errno;
        return nullptr;
    }
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        errorNumber = errno;
        ::close(fd);
        return nullptr;
    }
    pollfd p{fd, POLLIN, 0};
    uint8_t message[64];
    ssize_t got = -1;
    // A poll that times out or fails leaves got at -1, so no identity is decoded.
    if (::poll(&p, 1, kIdentityTimeoutMs) > 0)
        got = ::recv(fd, message, sizeof(message), 0);
    auto identity =
        got > 0 ? DecodeSocketHidIdentity(message, static_cast<std::size_t>(got)) : std::nullopt;
    if (!identity) {
        // A failed recv or poll reports its errno, or ETIMEDOUT when errno is zero; a closed
        // connection or an invalid message reports EPROTO.
        errorNumber = got < 0 ? (errno ? errno : ETIMEDOUT) : EPROTO;
        ::close(fd);
        return nullptr;
    }
    // The decoded identity carries no path, so the path just connected to is set here.
    identity->path = path;
    return std::make_unique<SocketHidDevice>(fd, *identity);
}

} // namespace veltra
