#pragma once
// Runs one parsed command line on the amplifiers it names and prints the
// results: text or one JSON document on out, messages on err. Returns the
// exit status: 0 done, 1 the amplifier, 2 bad usage or value (nothing sent).
#include "cli/Arguments.h"
#include "link/HidTransport.h"
#include "session/BlockTransfer.h"

#include <QString>
#include <functional>
#include <optional>
#include <ostream>

namespace veltra::cli {

struct RunEnvironment
{
    // The backend of the command (CommandLineBackend for the program).
    std::function<std::unique_ptr<HidBackend>(const std::optional<std::string>& device)> backend;
    QString dataBase;                   // UserDataFolder("veltra") for the program
    bool progressOnErr = false;         // err is a terminal
    std::optional<SyncTimings> timings; // the session's own when unset
    // serve: called once the service listens, with its address; stop ends the command.
    std::function<void(const QString& url, std::function<void()> stop)> served;
};

int RunCommand(const Invocation& invocation, const RunEnvironment& environment, std::ostream& out,
               std::ostream& err);

} // namespace veltra::cli
