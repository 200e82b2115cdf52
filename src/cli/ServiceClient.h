#pragma once
// veltra through a running service: when another process holds the amplifier and serves it
// (the window, veltra serve), a command goes to that service instead of being refused, with
// the output and exit status it would have had on the amplifier itself.
#include "cli/Arguments.h"

#include <optional>
#include <ostream>
#include <string>

namespace veltra::cli {

// Runs the command through the service that holds path; nothing when no service holds it.
// The commands that change a file of this machine (effect save and load, eq import and export)
// are not sent: they are refused as before.
std::optional<int> RunThroughService(const Invocation& invocation, const std::string& path,
                                     std::ostream& out, std::ostream& err);

} // namespace veltra::cli
