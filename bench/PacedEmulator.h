#pragma once
// The emulator on the frames of a full-speed USB link in a private folder, for the end-to-end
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
        settings.usbFrames = true;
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
