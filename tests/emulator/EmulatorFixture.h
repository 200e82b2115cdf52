/*
 * Gives each emulator test a fresh amplifier emulator whose socket, flash and firmware files live
 * in a temporary folder, plus a client that talks to it over a Unix seqpacket socket the way the
 * programs do. RawClient wraps every payload in a 65-byte output report. It feeds each incoming
 * report through a ReceiveParser and queues the frames, so several frames in one report come out
 * one per call. EmulatorTest builds settings, starts the emulator and opens the client. The client
 * must read the 18-byte identity message before it sends commands. flashRange reads the emulator's
 * current flash.
 */
#pragma once
// An in-process emulator in a temporary folder and a raw socket client that
// speaks the socket HID contract byte for byte.
#include "emulator/EmulatorThread.h"
#include "protocol/ControlFrame.h"
#include "protocol/ReceiveParser.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace veltra::emulator::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Writes the value little-endian: 217 becomes D9 00 00 00.
inline Bytes U32(std::uint32_t v)
{
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

class RawClient
{
public:
    ~RawClient() { close(); }

    // Closes any earlier socket first. snprintf cuts a path that is longer than sun_path.
    bool connect(const std::string& path)
    {
        close();
        fd_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
        return ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    // One message, or nullopt after timeoutMs; an empty message = closed.
    std::optional<Bytes> receive(int timeoutMs)
    {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return std::nullopt;
        // A seqpacket read returns one whole message. 256 bytes holds a 65-byte report or the
        // 18-byte identity. A read that returns zero or fails gives an empty message.
        Bytes message(256);
        const ssize_t got = ::recv(fd_, message.data(), message.size(), 0);
        message.resize(got > 0 ? std::size_t(got) : 0);
        return message;
    }
    // Connects and consumes the identity message.
    bool open(const std::string& path)
    {
        if (!connect(path))
            return false;
        auto identity = receive(2000);
        // The open succeeds only if the identity message has exactly 18 bytes.
        return identity && identity->size() == 18;
    }
    // One output report: report number 0, the frame, zeros.
    bool trySend(const Bytes& payload, std::uint8_t sequence = 0)
    {
        // Byte 0 is report number 0. The frame starts at byte 1 and the rest of the report stays
        // zero.
        Bytes report(65, 0);
        const Bytes frame = EncodeFrame(payload, kTypeToAmplifier, sequence);
        std::copy(frame.begin(), frame.end(), report.begin() + 1);
        // MSG_NOSIGNAL makes a send to a closed peer fail instead of raising SIGPIPE.
        return ::send(fd_, report.data(), report.size(), MSG_NOSIGNAL) == 65;
    }
    void send(const Bytes& payload, std::uint8_t sequence = 0)
    {
        // An ASSERT in a void helper leaves only this helper, not the calling test.
        ASSERT_TRUE(trySend(payload, sequence));
    }
    // The next complete frame from the amplifier (its payload), parsing whole
    // reports like the programs do. nullopt on time-out or a closed connection.
    std::optional<ReceivedFrame> frame(int timeoutMs = 2000)
    {
        while (true) {
            // Frames already parsed from an earlier report are handed out before anything new is
            // read.
            if (!pending_.empty()) {
                ReceivedFrame f = pending_.front();
                pending_.erase(pending_.begin());
                return f;
            }
            auto report = receive(timeoutMs);
            if (!report || report->empty()) {
                // closed_ is set only when an empty message shows the peer ended the connection,
                // not on a time-out.
                closed_ = report.has_value();
                return std::nullopt;
            }
            EXPECT_EQ(report->size(), 65u);
            EXPECT_EQ((*report)[0], 0);
            // Every byte goes to the parser, including the leading report number. One report may
            // complete no frame or several.
            for (std::uint8_t b : *report)
                if (parser_.feed(b))
                    pending_.push_back(parser_.frame());
        }
    }
    std::optional<Bytes> reply(int timeoutMs = 2000)
    {
        auto f = frame(timeoutMs);
        if (!f)
            return std::nullopt;
        // Frames from the amplifier carry type 0x2A. The returned payload is cut to the frame's
        // stated length.
        EXPECT_EQ(f->type, 0x2A);
        return Bytes(f->payload.begin(), f->payload.begin() + f->length);
    }
    // True when nothing arrives within ms (used sparingly: it waits that long).
    bool quietFor(int ms)
    {
        pollfd p{fd_, POLLIN, 0};
        // A queued frame counts as something having arrived, so the socket is polled only when the
        // queue is empty.
        return pending_.empty() && ::poll(&p, 1, ms) == 0;
    }
    bool closed() const { return closed_; }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
    bool closed_ = false;
    ReceiveParser parser_;
    std::vector<ReceivedFrame> pending_;
};

class EmulatorTest : public ::testing::Test
{
protected:
    EmulatorSettings settings(AmplifierMode mode = AmplifierMode::Application,
                              EmulatorFaults faults = {})
    {
        EmulatorSettings s;
        // Every call gives the same three paths in this test's own folder. A second emulator built
        // from these settings therefore finds the flash the first one saved.
        s.socketPath = dir_.filePath("amp.sock").toStdString();
        s.flashPath = dir_.filePath("flash.bin").toStdString();
        s.firmwarePath = dir_.filePath("firmware.bin").toStdString();
        s.mode = mode;
        s.faults = faults;
        s.restartMs = 30;
        return s;
    }
    // Starts the emulator and connects the client.
    void startAndOpen(AmplifierMode mode = AmplifierMode::Application, EmulatorFaults faults = {})
    {
        emulator_ = std::make_unique<EmulatorThread>(settings(mode, faults));
        std::string error;
        ASSERT_TRUE(emulator_->start(&error)) << error;
        ASSERT_TRUE(client_.open(emulator_->socketPath()));
    }
    Bytes flashRange(std::size_t address, std::size_t count) const
    {
        const Bytes flash = emulator_->flash();
        // Addresses beyond the flash read as 0xFF, so a range may run past the end without
        // failing.
        Bytes out(count, 0xFF);
        for (std::size_t i = 0; i < count && address + i < flash.size(); ++i)
            out[i] = flash[address + i];
        return out;
    }

    QTemporaryDir dir_;
    std::unique_ptr<EmulatorThread> emulator_;
    RawClient client_;
};

} // namespace veltra::emulator::test
