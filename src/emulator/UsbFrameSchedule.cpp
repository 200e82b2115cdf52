/*
 * Assigns report arrivals and departures to 1 ms frames, with at most one report per frame in each
 * direction.
 */
#include "emulator/UsbFrameSchedule.h"

#include <algorithm>

namespace veltra::emulator {

std::int64_t UsbFrameSchedule::deliver(std::int64_t ns)
{
    // For example, a write at 2.5 ms with lastIn_ 2 lands in frame 3, and a second write at 2.6 ms
    // lands in frame 4.
    lastIn_ = std::max(FrameOf(ns) + 1, lastIn_ + 1);
    return lastIn_;
}

std::int64_t UsbFrameSchedule::earliestSend(std::int64_t madeNs) const
{
    return StartOf(std::max(FrameOf(madeNs) + 1, lastOut_ + 1));
}

} // namespace veltra::emulator
