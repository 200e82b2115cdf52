/*
 * Keeps capped records of the frames the emulated amplifier received and the payloads it sent, and
 * builds conditions that waiters test against copies of that state. Records are added at the back
 * and dropped from the front once past the limit, so the deques hold the latest entries while the
 * counters keep counting.
 */
#include "emulator/EmulatorState.h"

namespace veltra::emulator {

std::vector<std::vector<std::uint8_t>> EmulatorState::receivedPayloads() const
{
    std::vector<std::vector<std::uint8_t>> payloads;
    payloads.reserve(received.size());
    for (const auto& frame : received)
        payloads.push_back(frame.payload);
    return payloads;
}

void EmulatorState::clearRecords()
{
    // framesSinceStart is left untouched, so a wait on frames since start still counts frames that
    // arrived before a clear.
    framesReceived = 0;
    received.clear();
    sent.clear();
}

void EmulatorState::recordReceived(EmulatorFrame frame, std::size_t limit)
{
    ++framesReceived;
    ++framesSinceStart;
    received.push_back(std::move(frame));
    // With limit 0 every frame is dropped at once, while both counts still rise.
    while (received.size() > limit)
        received.pop_front();
}

void EmulatorState::recordSent(std::vector<std::uint8_t> payload, std::size_t limit)
{
    sent.push_back(std::move(payload));
    while (sent.size() > limit)
        sent.pop_front();
}

StateCondition ReceivedAtLeast(std::size_t frames)
{
    return [frames](const EmulatorState& s) { return s.framesReceived >= frames; };
}

StateCondition ReceivedSinceStartAtLeast(std::size_t frames)
{
    return [frames](const EmulatorState& s) { return s.framesSinceStart >= frames; };
}

StateCondition ListeningIn(AmplifierMode mode)
{
    return [mode](const EmulatorState& s) { return s.listening && s.mode == mode; };
}

StateCondition Disconnected()
{
    return [](const EmulatorState& s) { return !s.connected; };
}

} // namespace veltra::emulator
