#pragma once
// What the emulated amplifier is doing and what it has exchanged, in one
// record. The server keeps it under its lock; tests, benchmarks and the
// command line read copies of it or wait for a condition on it.
#include "emulator/AmplifierModel.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace veltra::emulator {

struct EmulatorFrame
{
    std::uint8_t type = 0;
    std::uint8_t sequence = 0;
    std::vector<std::uint8_t> payload;
};

struct EmulatorState
{
    AmplifierMode mode = AmplifierMode::Application;
    bool listening = false;
    bool connected = false;
    int connections = 0; // connections accepted so far

    // Frames received and payloads sent since the records were last cleared.
    // Only the latest are kept (EmulatorSettings::recordLimit), so an emulator
    // that runs for days does not grow; the count goes on.
    std::size_t framesReceived = 0;
    std::size_t framesSinceStart = 0; // not cleared with the records
    std::deque<EmulatorFrame> received;
    std::deque<std::vector<std::uint8_t>> sent;

    std::vector<std::vector<std::uint8_t>> receivedPayloads() const;
    void clearRecords();
    void recordReceived(EmulatorFrame frame, std::size_t limit);
    void recordSent(std::vector<std::uint8_t> payload, std::size_t limit);
};

using StateCondition = std::function<bool(const EmulatorState&)>;

StateCondition ReceivedAtLeast(std::size_t frames);
StateCondition ReceivedSinceStartAtLeast(std::size_t frames);
StateCondition ListeningIn(AmplifierMode mode);
StateCondition Disconnected();

} // namespace veltra::emulator
