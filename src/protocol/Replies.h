#pragma once
// Where complete frames go: frames from the amplifier into the monitor log, frames
// addressed to us into the reply buffer, or the queue while the buffer is taken.
#include "protocol/MonitorLog.h"
#include "protocol/ReceiveParser.h"

namespace veltra {

struct ReplyBuffer
{
    uint8_t type = 0;
    uint8_t length = 0;
    std::array<uint8_t, 257> payload{};
    bool replyAvailable = false;
};

// Returns true when the frame was put into the reply buffer right away.
bool DispatchFrame(const ReceivedFrame& frame, MonitorLog& log, ReplyBuffer& buffer,
                   ReplyQueue& queue);

// The reply-queue tick: moves the oldest queued reply into a free buffer.
// Returns true when it did.
bool DeliverQueuedReply(ReplyBuffer& buffer, ReplyQueue& queue);

} // namespace veltra
