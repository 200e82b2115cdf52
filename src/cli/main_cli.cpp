// veltra: the amplifier from the command line.
#include "cli/Arguments.h"

#include <iostream>

int main(int argc, char** argv)
{
    using namespace veltra::cli;
    auto parsed = ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (auto* error = std::get_if<UsageError>(&parsed)) {
        std::cerr << "veltra: " << error->message << "\n";
        return 2;
    }
    const Invocation& inv = std::get<Invocation>(parsed);
    if (inv.command == Command::Help) {
        std::cout << (inv.keyList ? KeyListText() : HelpText(inv.helpOn));
        return 0;
    }
    std::cerr << "veltra: not connected to the session yet\n";
    return 1;
}
