#pragma once
// `veltra serve`: this process holds the amplifiers and serves them on the network until it is
// stopped, as the window does while it runs.
#include "cli/Arguments.h"
#include "cli/CommandRunner.h"

#include <ostream>
#include <string>
#include <vector>

namespace veltra::cli {

int RunServe(const Invocation& invocation, const std::vector<std::string>& paths,
             const RunEnvironment& environment, std::ostream& out, std::ostream& err);

} // namespace veltra::cli
