/*
 * Appends to and removes from a fixed block of forty records by shifting them, so slot 0 is always
 * the oldest.
 */
#include "protocol/MonitorLog.h"

#include <algorithm>

namespace veltra {

void RecordRing::append(uint8_t type, uint8_t length, uint8_t sequence, const uint8_t* payload)
{
    // When full, every record moves one slot forward, dropping the oldest, and the new one takes
    // the last slot.
    if (count_ >= kCapacity) {
        std::move(slots_.begin() + 1, slots_.end(), slots_.begin());
        count_ = kCapacity - 1;
    }
    MonitorRecord& slot = slots_[count_];
    slot.payload.fill(0);
    // At most 151 bytes are copied, while the given length is stored as it came.
    const std::size_t n = std::min<std::size_t>(length, slot.payload.size());
    std::copy(payload, payload + n, slot.payload.begin());
    slot.type = type;
    slot.length = length;
    slot.sequence = sequence;
    ++count_;
}

void RecordRing::removeFirst()
{
    if (count_ == 0)
        return;
    std::move(slots_.begin() + 1, slots_.begin() + static_cast<long>(count_), slots_.begin());
    --count_;
}

} // namespace veltra
