/*
 * A named device wins even when none was found; otherwise none found gives status 1, several
 * without --all give status 2 with each path listed, else every one found is taken.
 */
#include "cli/AmplifierChoice.h"

namespace veltra::cli {

AmplifierChoice ChooseAmplifiers(const std::vector<std::string>& found,
                                 const std::optional<std::string>& device, bool all)
{
    if (device)
        return {{*device}, {}, 0};
    if (found.empty())
        return {{}, "no amplifier found", 1};
    if (all || found.size() == 1)
        return {found, {}, 0};
    std::string error = "several amplifiers found; name one with --device PATH or use --all:";
    for (const std::string& path : found)
        error += "\n  " + path;
    return {{}, error, 2};
}

} // namespace veltra::cli
