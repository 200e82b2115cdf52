#include "protocol/ReceiveParser.h"

#include "protocol/ControlFrame.h"

namespace veltra {

// Reads one byte at a time; sum_ adds the start byte through the payload as a byte, wrapping the
// same way FrameChecksum does.
bool ReceiveParser::feed(uint8_t b)
{
    switch (state_) {
    case Idle:
        if (b == kFrameStart) {
            sum_ = kFrameStart;
            state_ = Type;
        }
        return false;
    case Type:
        frame_.type = b;
        sum_ += b;
        state_ = Sequence;
        return false;
    case Sequence:
        frame_.sequence = b;
        sum_ += b;
        state_ = Length;
        return false;
    case Length:
        frame_.length = b;
        sum_ += b;
        // The frame is given up at once, and the next bytes are searched for a new start byte.
        if (b > kMaxReceivePayload) {
            state_ = Idle;
        } else if (b > 0) {
            remaining_ = b;
            index_ = 0;
            state_ = Payload;
        } else {
            state_ = Checksum;
        }
        return false;
    case Payload:
        frame_.payload[index_++] = b;
        sum_ += b;
        if (--remaining_ == 0)
            state_ = Checksum;
        return false;
    case Checksum:
        // A bad checksum drops the frame without looking for the end byte.
        state_ = b == sum_ ? End : Idle;
        return false;
    case End:
        state_ = Idle;
        // frame_ is only valid until the next frame's bytes arrive, so read it as soon as this
        // returns true.
        return b == kFrameEnd;
    default:
        state_ = Idle;
        return false;
    }
}

} // namespace veltra
