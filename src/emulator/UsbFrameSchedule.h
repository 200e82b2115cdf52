#pragma once
// The frames of a full-speed USB link, one a millisecond. The host polls the amplifier's
// interrupt endpoints once a frame each way: an output report written by the program reaches
// the amplifier in the frame after the one it was written in, and the amplifier's input
// reports leave one a frame, at the earliest in the frame after the one their request
// reached it in. A request and its answer therefore cost two frames, as on the wire.
#include <cstdint>

namespace veltra::emulator {

class UsbFrameSchedule
{
public:
    static constexpr std::int64_t kFrameNs = 1'000'000;

    static std::int64_t FrameOf(std::int64_t ns) { return ns / kFrameNs; }
    static std::int64_t StartOf(std::int64_t frame) { return frame * kFrameNs; }

    // The frame in which an output report written at `ns` reaches the amplifier: the next
    // one, or later when reports written before it still wait for theirs.
    std::int64_t deliver(std::int64_t ns);

    // When an input report the amplifier made at `madeNs` may leave, one sent at `nowNs`
    // or later: the start of the first frame after its making and after the last one sent.
    std::int64_t earliestSend(std::int64_t madeNs) const;
    // An input report left at `ns`: its frame is taken.
    void sent(std::int64_t ns) { lastOut_ = FrameOf(ns); }

    // A new connection: nothing is on its way.
    void reset() { lastIn_ = lastOut_ = -1; }

private:
    std::int64_t lastIn_ = -1;
    std::int64_t lastOut_ = -1;
};

} // namespace veltra::emulator
