#pragma once
// Which amplifiers a command runs on: the one named with --device, every one
// found with --all, else the only one found.
#include <optional>
#include <string>
#include <vector>

namespace veltra::cli {

struct AmplifierChoice
{
    std::vector<std::string> paths;
    std::string error; // for the user, when no amplifier was chosen
    int exitStatus = 0;
};

AmplifierChoice ChooseAmplifiers(const std::vector<std::string>& found,
                                 const std::optional<std::string>& device, bool all);

} // namespace veltra::cli
