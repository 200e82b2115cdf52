#pragma once
// What the control application's benchmarks share: the emulated amplifier in
// this process, on the frames of a full-speed USB link (one report a millisecond
// each way, an answer two frames after its request),
// dialogs that answer Yes without showing anything, and a wait for a signal
// that keeps the event loop running.
#include "QuietDialogs.h"
#include "emulator/EmulatorThread.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <string>

namespace veltra::bench {

// Answers Yes (or Ok) to every message.
using YesDialogs = QuietDialogs;

class BenchAmplifier
{
public:
    // Without USB frames the emulator answers as fast as the socket goes.
    explicit BenchAmplifier(bool usbFrames = true)
    {
        emulator::EmulatorSettings settings;
        settings.socketPath = (dir_.path() + "/amp.sock").toStdString();
        settings.flashPath = (dir_.path() + "/flash.bin").toStdString();
        settings.usbFrames = usbFrames;
        // Nothing reads them back here, and kept they would count as the program's memory.
        settings.recordLimit = 0;
        socketPath_ = settings.socketPath;
        emulator_ = std::make_unique<emulator::EmulatorThread>(settings);
    }

    bool start()
    {
        std::string error;
        if (emulator_->start(&error))
            return true;
        std::fprintf(stderr, "emulator did not start: %s\n", error.c_str());
        return false;
    }
    // The amplifier goes away: the connection drops and the socket is gone.
    void stop() { emulator_->stop(); }
    const std::string& socketPath() const { return socketPath_; }
    // A data folder of the program's own, beside the amplifier's files.
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    std::string socketPath_;
    std::unique_ptr<emulator::EmulatorThread> emulator_;
};

// Runs the event loop until `done` is set, looking again each time `signal` of
// `sender` fires; false when the limit passed first.
template <typename Sender, typename Signal>
bool WaitFor(const bool& done, Sender* sender, Signal signal, int limitMs)
{
    if (done)
        return true;
    QEventLoop loop;
    const auto connection = QObject::connect(sender, signal, &loop, [&] {
        if (done)
            loop.quit();
    });
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return done;
}

// Lets the event loop run for the given time.
inline void RunFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace veltra::bench
