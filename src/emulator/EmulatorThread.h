#pragma once
// An emulated amplifier running on a thread of its own, for tests in the same
// process: the program under test connects through the real socket while the
// test reads what the amplifier received and holds. All members are
// thread-safe; the waits block the calling thread only.
#include "emulator/EmulatorServer.h"

#include <QThread>
#include <memory>

namespace veltra::emulator {

class EmulatorThread
{
public:
    explicit EmulatorThread(EmulatorSettings settings);
    ~EmulatorThread();
    EmulatorThread(const EmulatorThread&) = delete;
    EmulatorThread& operator=(const EmulatorThread&) = delete;

    // Starts the thread and the server; returns once the socket listens.
    bool start(std::string* error = nullptr);
    // Stops the server (socket removed, flash written) and the thread.
    void stop();
    bool running() const { return server_ != nullptr; }

    const std::string& socketPath() const { return settings_.socketPath; }
    const std::string& flashPath() const { return settings_.flashPath; }
    const std::string& firmwarePath() const { return settings_.firmwarePath; }

    // A copy of the emulator's state (before start(): the mode it starts in).
    EmulatorState state() const;
    bool waitFor(const StateCondition& condition, int timeoutMs) const;
    void clearRecords();
    // Clears the records once the amplifier has taken this many frames since it
    // started, so a frame still on its way is not taken for a later one's.
    // False (and nothing cleared) when they did not all arrive in time.
    bool clearRecordsAfter(std::size_t framesSinceStart, int timeoutMs);
    // The amplifier's memories, and the faults it shows from now on.
    std::vector<std::uint8_t> flash() const;
    std::vector<std::uint8_t> firmware() const;
    void setFaults(const EmulatorFaults& faults);

private:
    EmulatorSettings settings_;
    QThread thread_;
    EmulatorServer* server_ = nullptr;
};

} // namespace veltra::emulator
