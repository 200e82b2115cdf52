#include "protocol/Replies.h"

#include <algorithm>

namespace veltra {

// Sends a parsed frame to the monitor log and to the reply buffer, or to the queue while the
// buffer is taken; DeliverQueuedReply then moves queued frames across one at a time.
bool DispatchFrame(const ReceivedFrame& frame, MonitorLog& log, ReplyBuffer& buffer,
                   ReplyQueue& queue)
{
    const uint8_t receiver = frame.type >> 4;
    const uint8_t sender = frame.type & 0x0F;
    const uint8_t n = frame.length;
    // Only frames from the amplifier to another receiver are logged, with their sequence.
    if (receiver != 0xA && sender == 0xA && n > 0)
        log.append(frame.type, n, frame.sequence, frame.payload.data());
    // Frames from senders other than A or 0, and empty ones, are never treated as replies.
    if (n == 0 || (sender != 0xA && sender != 0))
        return false;
    // A non-empty queue takes the frame even if the buffer is free, so no reply overtakes older
    // queued ones.
    if (buffer.replyAvailable || !queue.empty()) {
        queue.append(frame.type, n, 0, frame.payload.data());
        return false;
    }
    buffer.type = frame.type;
    buffer.length = n;
    std::copy(frame.payload.begin(), frame.payload.begin() + n, buffer.payload.begin());
    buffer.replyAvailable = true;
    return true;
}

bool DeliverQueuedReply(ReplyBuffer& buffer, ReplyQueue& queue)
{
    // Does nothing until the consumer clears replyAvailable.
    if (buffer.replyAvailable || queue.empty())
        return false;
    const MonitorRecord& first = queue.front();
    buffer.type = first.type;
    buffer.length = first.length;
    std::copy(first.payload.begin(), first.payload.begin() + first.length, buffer.payload.begin());
    buffer.replyAvailable = true;
    queue.removeFirst();
    return true;
}

} // namespace veltra
