/*
 * Checks at compile time that kCommands follows enum order, since Facts indexes by it, and lists
 * the channels a command goes to.
 */
#include "device/CommandTable.h"

namespace veltra::cmd {

static_assert(
    [] {
        for (std::size_t i = 0; i < kCommands.size(); ++i)
            if (static_cast<std::size_t>(kCommands[i].command) != i)
                return false;
        return true;
    }(),
    "the command table is in the order of enum Command");

std::vector<std::uint8_t> TargetsFor(Command c, std::uint8_t editedChannel, bool linked)
{
    if (Facts(c).target != Target::Channel)
        return {};
    // Linked: CH1 then CH2, whichever channel was edited.
    if (linked && SentAgainForChannel2(c))
        return {kChannel1, kChannel2};
    return {editedChannel};
}

} // namespace veltra::cmd
