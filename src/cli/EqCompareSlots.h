#pragma once
// `veltra eq ab`: A/B compare of a channel's equaliser from the command line. The two held
// settings live in veltra's folder for the amplifier as filter text ("eq-ab-ch1-a.txt"), the
// same text `veltra eq export` prints, so a later command or the user can read them. A switch
// sends the held setting the channel is not at now (A when it is at neither).
#include "cli/AmplifierSession.h"
#include "cli/Arguments.h"

#include <string>

namespace veltra::cli {

Outcome RunEqCompare(const Invocation& inv, AmplifierSession& session, std::string& text);

// What eq ab says, also when it goes through a service. channel: "1" or "2"; slot: 'A' or 'B'.
std::string HeldText(const std::string& channel, char slot);
std::string NowAtText(const std::string& channel, char slot);
std::string HoldFirstText(const std::string& channel);

} // namespace veltra::cli
