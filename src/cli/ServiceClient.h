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
// Not sent, and refused as before: factory-default (which also resets the preset-name
// proposals of the program that runs it).
std::optional<int> RunThroughService(const Invocation& invocation, const std::string& path,
                                     std::ostream& out, std::ostream& err);

} // namespace veltra::cli
