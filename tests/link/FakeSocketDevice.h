/*
 * A test double for a HID device reached over a Unix sequenced-packet socket at a path. The
 * constructor binds and listens, then starts a thread whose run loop polls the listener and the
 * current client with a 20 ms timeout. A new connection closes and replaces the old client and is
 * sent the encoded identity; each packet from the client is kept as an output report. mutex_
 * guards client_ and reports_, which that thread shares with the test's calls. The destructor
 * stops and joins the thread before closing the sockets.
 */
#pragma once
// A socket HID device for link tests: listens on a path, answers every
// connection with the given identity, echoes nothing, records output reports.
#include "link/SocketHidIdentity.h"

#include <atomic>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

class FakeSocketDevice
{
public:
    FakeSocketDevice(std::string path, uint16_t vendor, uint16_t product) : path_(std::move(path))
    {
        info_.vendorId = vendor;
        info_.productId = product;
        info_.inputReportLength = 65;
        info_.outputReportLength = 65;
        listener_ = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        // The zeroed sockaddr keeps the last byte of sun_path as the terminator; a longer path is
        // cut short.
        path_.copy(a.sun_path, sizeof(a.sun_path) - 1);
        ::unlink(path_.c_str());
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 4);
        // The thread starts last, once listener_ and info_ are ready for run to use.
        thread_ = std::thread([this] { run(); });
    }
    ~FakeSocketDevice()
    {
        // run checks stop_ on each pass, and poll waits at most 20 ms, so the join below returns
        // within about one pass.
        stop_ = true;
        thread_.join();
        // Runs after the join, so no accept can install a new client after it.
        dropClient();
        ::close(listener_);
        ::unlink(path_.c_str());
    }
    // Closes the current connection: the program sees a lost link.
    void dropClient()
    {
        std::lock_guard lock(mutex_);
        if (client_ >= 0)
            ::close(client_);
        client_ = -1;
    }
    int connections() const { return connections_; }
    std::vector<std::vector<uint8_t>> reports()
    {
        std::lock_guard lock(mutex_);
        return reports_;
    }
    void send(const std::vector<uint8_t>& report)
    {
        std::lock_guard lock(mutex_);
        if (client_ >= 0)
            ::send(client_, report.data(), report.size(), MSG_NOSIGNAL);
    }

private:
    void run()
    {
        while (!stop_) {
            // The client slot starts at -1, which poll ignores, until it is filled under the lock.
            pollfd fds[2] = {{listener_, POLLIN, 0}, {-1, POLLIN, 0}};
            {
                std::lock_guard lock(mutex_);
                fds[1].fd = client_;
            }
            // Timeouts and poll errors alike just go round again until stop_ is set.
            if (::poll(fds, 2, 20) <= 0)
                continue;
            if (fds[0].revents & POLLIN) {
                const int fd = ::accept(listener_, nullptr, nullptr);
                // Counted before the identity goes out: the client cannot finish
                // its search before the connection is on record.
                ++connections_;
                std::lock_guard lock(mutex_);
                if (client_ >= 0)
                    ::close(client_);
                client_ = fd;
                const auto id = veltra::EncodeSocketHidIdentity(info_);
                ::send(fd, id.data(), id.size(), MSG_NOSIGNAL);
            }
            if (fds[1].fd >= 0 && (fds[1].revents & POLLIN)) {
                // SOCK_SEQPACKET keeps packets whole, so each recv takes one report of up to 256
                // bytes.
                std::vector<uint8_t> buf(256);
                const ssize_t n = ::recv(fds[1].fd, buf.data(), buf.size(), 0);
                std::lock_guard lock(mutex_);
                // n of 0 means the peer closed and negative means an error. Both drop the client,
                // but only if client_ is still the polled descriptor and not a newer connection.
                if (n > 0) {
                    buf.resize(static_cast<std::size_t>(n));
                    reports_.push_back(buf);
                } else if (client_ == fds[1].fd) {
                    ::close(client_);
                    client_ = -1;
                }
            }
        }
    }

    std::string path_;
    veltra::HidInterfaceInfo info_;
    int listener_ = -1;
    int client_ = -1;
    std::atomic<bool> stop_{false};
    // Atomic because connections() reads it from the test thread without the lock.
    std::atomic<int> connections_{0};
    std::mutex mutex_;
    std::vector<std::vector<uint8_t>> reports_;
    std::thread thread_;
};
