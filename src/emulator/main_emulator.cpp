// veltra-amp-emulator: an emulated amplifier on the socket HID transport.
#include "emulator/EmulatorCommandLine.h"
#include "emulator/EmulatorServer.h"
#include "platform/StopSignals.h"

#include <QCoreApplication>
#include <cstdio>

using namespace veltra;
using namespace veltra::emulator;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("veltra-amp-emulator");

    // Help prints its text and exits 0, a parse error exits 2, and a server that fails to start
    // exits 1.
    EmulatorCommandLine command = ParseEmulatorCommandLine(app.arguments());
    if (command.outcome == EmulatorCommandLine::Help) {
        std::fputs(command.message.c_str(), stdout);
        return 0;
    }
    if (command.outcome == EmulatorCommandLine::Error) {
        std::fprintf(stderr, "veltra-amp-emulator: %s (see --help)\n", command.message.c_str());
        return 2;
    }
    if (command.verbose)
        command.settings.log = [](const std::string& line) {
            std::fprintf(stdout, "%s\n", line.c_str());
            std::fflush(stdout);
        };

    // A limit of 0 drops every frame as soon as it is recorded, while the counters still count.
    command.settings.recordLimit = 0; // nobody reads the records back here
    StopSignals stopSignals;
    EmulatorServer server(command.settings);
    std::string error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "veltra-amp-emulator: %s\n", error.c_str());
        return 1;
    }
    // The one-line summary is printed only without verbose output, since the verbose log already
    // reports the run.
    if (!command.verbose)
        std::fprintf(stdout, "Listening on %s (%s mode). Flash: %s\n",
                     command.settings.socketPath.c_str(), ModeName(command.settings.mode),
                     command.settings.flashPath.c_str());
    std::fflush(stdout);
    // A stop signal quits the event loop, which lets exec return and server.stop() run.
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &app, &QCoreApplication::quit);
    const int status = app.exec();
    // Stopping here removes the socket and writes the flash before the server object is destroyed
    // at the end of main.
    server.stop();
    return status;
}
