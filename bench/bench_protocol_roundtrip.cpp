// 1000 acknowledged commands against the emulator with reports paced at 1 ms, as
// a full-speed USB interrupt endpoint paces them. Each command needs two reports
// (ours out, the acknowledgement in), so the link bound is 2 ms a command; the
// result is printed as a ratio to that bound.
#include "PacedEmulator.h"
#include "emulator/EmulatorThread.h"
#include "link/SocketHidBackend.h"
#include "protocol/CommandPayloads.h"
#include "protocol/ControlChannel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace veltra;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int commands = argc > 1 ? std::atoi(argv[1]) : 1000;
    bench::PacedEmulator amp;
    if (!amp.started)
        return 1;
    const emulator::EmulatorSettings& settings = amp.settings;
    SocketHidBackend backend({settings.socketPath});
    DiagnosticsList diagnostics;
    DeviceLink link(backend, diagnostics);
    if (!link.FindTheHid()) {
        std::fprintf(stderr, "emulator not found\n");
        return 1;
    }
    link.setConnected(true);
    ControlChannel channel(link);
    channel.start();

    int acknowledged = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < commands; ++i) {
        channel.Send(payload::SetDelay(static_cast<uint8_t>(i & 1), static_cast<float>(i % 100)));
        acknowledged +=
            channel.AwaitReply(1000, [](const ReplyBuffer& r) { return r.payload[0] == 0xFF; });
    }
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const double bound = 2.0 * commands;
    std::printf("%d commands, %d acknowledged, %.1f ms (%.3f ms each); link bound %.0f ms; "
                "ratio %.2f\n",
                commands, acknowledged, ms, ms / commands, bound, ms / bound);
    return acknowledged == commands ? 0 : 1;
}
