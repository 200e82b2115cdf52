#pragma once
// The log of frames sent and received, consumed by the log processing from the
// front. Full: the oldest record is dropped.
#include <array>
#include <cstdint>

namespace veltra {

struct MonitorRecord
{
    std::array<uint8_t, 151> payload{};
    uint8_t type = 0;
    uint8_t length = 0;
    uint8_t sequence = 0;
};

// Forty records, oldest first; also the shape of the reply queue.
class RecordRing
{
public:
    static constexpr std::size_t kCapacity = 40;

    // Bytes beyond `length` are cleared, so a record never shows an older one's tail.
    void append(uint8_t type, uint8_t length, uint8_t sequence, const uint8_t* payload);
    void removeFirst();
    void clear() { count_ = 0; }
    std::size_t count() const { return count_; }
    bool empty() const { return count_ == 0; }
    const MonitorRecord& at(std::size_t i) const { return slots_[i]; }
    const MonitorRecord& front() const { return slots_[0]; }

private:
    std::array<MonitorRecord, kCapacity> slots_{};
    std::size_t count_ = 0;
};

using MonitorLog = RecordRing;
using ReplyQueue = RecordRing;

} // namespace veltra
