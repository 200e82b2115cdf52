// veltra: the amplifier from the command line.
#include "cli/Arguments.h"
#include "cli/CommandLineBackend.h"
#include "cli/CommandRunner.h"
#include "platform/DataFolder.h"

#include <QCoreApplication>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    using namespace veltra::cli;
    QCoreApplication app(argc, argv);
    // The name another program sees on the amplifier's lock while veltra holds it.
    QCoreApplication::setApplicationName("veltra");
    auto parsed = ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (auto* error = std::get_if<UsageError>(&parsed)) {
        std::cerr << "veltra: " << error->message << "\n";
        return 2;
    }
    RunEnvironment environment;
    environment.backend = CommandLineBackend;
    environment.dataBase = veltra::UserDataFolder("veltra");
    environment.progressOnErr = ::isatty(STDERR_FILENO) == 1;
    return RunCommand(std::get<Invocation>(parsed), environment, std::cout, std::cerr);
}
