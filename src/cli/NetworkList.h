#pragma once
// `veltra list --network`: the amplifier services announced on the local network.
#include "cli/Arguments.h"

#include <ostream>

namespace veltra::cli {

// 0 when any was found, 1 when none was or nothing could be looked for.
int ListNetworkServices(const Invocation& inv, std::ostream& out, std::ostream& err);

} // namespace veltra::cli
