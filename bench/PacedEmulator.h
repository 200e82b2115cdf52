#pragma once
// The emulator at full-speed USB pacing in a private folder, for the end-to-end
// benchmarks.
#include "emulator/EmulatorThread.h"

#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace bench {

struct PacedEmulator
{
    PacedEmulator()
    {
        settings.socketPath = (dir.path() + "/amp.sock").toStdString();
        settings.flashPath = (dir.path() + "/flash.bin").toStdString();
        settings.paceMs = 1;
        emu = std::make_unique<veltra::emulator::EmulatorThread>(settings);
        started = emu->start();
        if (!started)
            std::fprintf(stderr, "emulator did not start\n");
    }
    QTemporaryDir dir;
    veltra::emulator::EmulatorSettings settings;
    std::unique_ptr<veltra::emulator::EmulatorThread> emu;
    bool started = false;
};

} // namespace bench
