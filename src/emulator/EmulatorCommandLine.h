#pragma once
// Command line of veltra-amp-emulator: where to listen, which flash file to
// use, the start mode, timing and the fault switches.
#include "emulator/EmulatorSettings.h"

#include <QStringList>
#include <string>

namespace veltra::emulator {

struct EmulatorCommandLine
{
    enum Outcome
    {
        Run,
        Help,  // `message` holds the help text
        Error, // `message` says what is wrong
    };
    Outcome outcome = Run;
    EmulatorSettings settings; // without a log function
    bool verbose = false;
    std::string message;
};

// arguments[0] is the program name.
EmulatorCommandLine ParseEmulatorCommandLine(const QStringList& arguments);

// $XDG_RUNTIME_DIR/veltra-amp.sock, or /tmp/veltra-amp-<uid>.sock without it.
std::string DefaultSocketPath();
// flash.bin in the per-user data folder of the emulator (created on demand).
std::string DefaultFlashPath();
// Factory.VELTRA beside the emulator's program, which the build puts there;
// empty when there is none.
std::string DefaultFactoryPath();
// firmware.bin beside the flash file.
std::string FirmwarePathBeside(const std::string& flashPath);

} // namespace veltra::emulator
