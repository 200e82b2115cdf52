#pragma once
// Everything an emulator run is set up with: where it listens, where its
// flash lives, how it starts and which faults it shows.
#include "emulator/AmplifierModel.h"
#include "emulator/EmulatorFaults.h"

#include <cstddef>
#include <functional>
#include <string>

namespace veltra::emulator {

struct EmulatorSettings
{
    std::string socketPath;
    std::string flashPath;
    std::string firmwarePath; // empty: firmware kept in memory only
    std::string factoryPath;  // content of a new flash file; empty: the built-in one
    AmplifierMode mode = AmplifierMode::Application;
    EmulatorFaults faults;
    // Time the amplifier is gone after a restart command.
    int restartMs = 1000;
    // Smallest gap between two input reports (a full-speed interrupt endpoint
    // delivers one per millisecond); 0 = as fast as the socket takes them.
    int paceMs = 0;
    // The frame schedule of a full-speed USB link (UsbFrameSchedule): reports reach the
    // amplifier and leave it one a millisecond frame each way, a request in the frame after
    // its writing and its answer in the frame after that. Off: as fast as the socket goes.
    bool usbFrames = false;
    // Frames received and sent that are kept for reading back (the latest);
    // the program on its own keeps none.
    std::size_t recordLimit = 20000;
    // Verbose output: every frame received and sent, connections, faults.
    std::function<void(const std::string&)> log;
};

} // namespace veltra::emulator
