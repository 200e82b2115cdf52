#pragma once
// The upgrade tool against the emulated amplifier: the emulator on a thread of its own behind a
// real socket, the tool's controller on the test's thread with scripted dialogs.
#include "HexText.h"
#include "emulator/EmulatorThread.h"
#include "link/SocketHidBackend.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "upgrade/UpgradeFlow.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace upgrade_test {

using Bytes = std::vector<std::uint8_t>;

// Lets events run until `done` holds or the time is up.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer check, deadline;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    check.start(2);
    deadline.setSingleShot(true);
    deadline.start(timeoutMs);
    loop.exec();
    return done();
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A firmware as the compiler writes it: under 0800, from address 4000, 16 bytes a record.
inline std::string FirmwareHex(const Bytes& firmware)
{
    std::string text = linearRecord(0x0800) + "\r\n";
    for (std::size_t at = 0; at < firmware.size(); at += 16) {
        const std::size_t n = std::min<std::size_t>(16, firmware.size() - at);
        text += dataRecord(std::uint16_t(0x4000 + at),
                           Bytes(firmware.begin() + std::ptrdiff_t(at),
                                 firmware.begin() + std::ptrdiff_t(at + n))) +
                "\r\n";
    }
    return text + ":00000001FF\r\n";
}

inline Bytes Pattern(std::size_t n, unsigned seed = 7)
{
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = std::uint8_t((i * 31 + seed + i / 256) & 0xFF);
    return bytes;
}

inline bool StartsWith(const Bytes& payload, std::initializer_list<std::uint8_t> head)
{
    return payload.size() >= head.size() && std::equal(head.begin(), head.end(), payload.begin());
}

class UpgradeFixture : public ::testing::Test
{
protected:
    using Mode = veltra::emulator::AmplifierMode;

    // Starts the amplifier; the tool is made at once and finds it through the socket.
    void StartAmplifier(Mode mode, veltra::emulator::EmulatorFaults faults = {})
    {
        veltra::emulator::EmulatorSettings settings;
        settings.socketPath = amp.file("amp.sock");
        settings.flashPath = amp.file("flash.bin");
        settings.firmwarePath = amp.file("firmware.bin");
        settings.mode = mode;
        settings.faults = faults;
        settings.restartMs = 300;
        emulator = std::make_unique<veltra::emulator::EmulatorThread>(settings);
        std::string error;
        ASSERT_TRUE(emulator->start(&error)) << error;
    }

    veltra::upgrade::UpgradeFlow& Tool(veltra::upgrade::UpgradeTimings timings = {})
    {
        if (!flow) {
            auto backend = std::make_unique<veltra::SocketHidBackend>(
                std::vector<std::string>{amp.file("amp.sock")});
            flow = std::make_unique<veltra::upgrade::UpgradeFlow>(std::move(backend), dialogs,
                                                                  home.path(), timings);
            flow->setEndProgram([this] { ++ends; });
        }
        return *flow;
    }

    // Connected by hand, with the receive path and the log processing running but without
    // the automatic flow (no version queries, no automatic download).
    void ConnectWithoutFlow()
    {
        veltra::upgrade::UpgradeFlow& tool = Tool();
        ASSERT_TRUE(tool.FindTheHid());
        tool.channel().start();
        tool.logProcessor().start();
    }

    std::vector<Bytes> Received(std::initializer_list<std::uint8_t> head) const
    {
        std::vector<Bytes> out;
        for (const Bytes& p : emulator->state().receivedPayloads())
            if (StartsWith(p, head))
                out.push_back(p);
        return out;
    }

    std::string HomeFile(const char* name) const { return home.file(name); }

    void TearDown() override
    {
        flow.reset();
        emulator.reset();
    }

    TempFolder amp;  // the amplifier's files and socket
    TempFolder home; // the tool's folder
    veltra::ScriptedDialogs dialogs;
    std::unique_ptr<veltra::emulator::EmulatorThread> emulator;
    std::unique_ptr<veltra::upgrade::UpgradeFlow> flow;
    int ends = 0;
};

} // namespace upgrade_test
