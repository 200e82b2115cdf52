#pragma once
// Reassembles frames from the bytes of input reports. State carries over from one
// report to the next; frames with a bad length, checksum or end byte are dropped.
#include <array>
#include <cstdint>

namespace veltra {

struct ReceivedFrame
{
    uint8_t type = 0;
    uint8_t sequence = 0;
    uint8_t length = 0;
    std::array<uint8_t, 257> payload{};
};

class ReceiveParser
{
public:
    enum State : uint8_t
    {
        Idle,
        Type,
        Sequence,
        Length,
        Payload,
        Checksum,
        End
    };

    // Feeds one byte; true when it completed a frame, then frame() holds it.
    bool feed(uint8_t b);
    const ReceivedFrame& frame() const { return frame_; }
    uint8_t state() const { return state_; }
    void reset() { state_ = Idle; }

private:
    uint8_t state_ = Idle;
    uint8_t sum_ = 0;
    uint8_t remaining_ = 0;
    uint8_t index_ = 0;
    ReceivedFrame frame_;
};

} // namespace veltra
