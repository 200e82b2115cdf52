#pragma once
// An emulated amplifier on its own thread, serving a socket in a private folder,
// for tests that talk to it through the real socket.
#include "emulator/EmulatorThread.h"
#include "protocol/ControlChannel.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace veltra::test {

struct InProcessAmplifier
{
    // flash: the amplifier's flash content at power-up; empty for its factory content.
    explicit InProcessAmplifier(emulator::EmulatorFaults faults = {},
                                const std::vector<uint8_t>& flash = {})
    {
        emulator::EmulatorSettings s;
        s.socketPath = dir.file("amp.sock");
        s.flashPath = dir.file("flash.bin");
        s.faults = faults;
        if (!flash.empty()) {
            std::ofstream out(s.flashPath, std::ios::binary);
            out.write(reinterpret_cast<const char*>(flash.data()), std::streamsize(flash.size()));
            EXPECT_TRUE(out.good());
        }
        emu = std::make_unique<emulator::EmulatorThread>(s);
        EXPECT_TRUE(emu->start());
    }
    const std::string& socketPath() const { return emu->socketPath(); }
    // How many received payloads begin with these bytes.
    std::size_t count(const std::vector<uint8_t>& head) const
    {
        std::size_t n = 0;
        for (const auto& p : emu->state().receivedPayloads())
            n += p.size() >= head.size() && std::equal(head.begin(), head.end(), p.begin());
        return n;
    }

    // Whether every frame the channel sent so far arrived (waits up to 5 s).
    bool hasAllSentBy(ControlChannel& channel) const
    {
        return emu->waitFor(
            emulator::ReceivedSinceStartAtLeast(channel.transmitter().framesWritten()), 5000);
    }
    // Forgets what was received, once every frame the channel sent is there.
    bool clearAfter(ControlChannel& channel)
    {
        return emu->clearRecordsAfter(channel.transmitter().framesWritten(), 5000);
    }

    TempFolder dir;
    std::unique_ptr<emulator::EmulatorThread> emu;
};

} // namespace veltra::test
