// Feeds arbitrary input reports to the receive parser and the reply dispatch.
#include "protocol/ReceiveParser.h"
#include "protocol/Replies.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    veltra::ReceiveParser parser;
    veltra::MonitorLog log;
    veltra::ReplyBuffer buffer;
    veltra::ReplyQueue queue;
    for (size_t i = 0; i < size; ++i) {
        // Bytes go in one at a time; a complete frame is dispatched at once.
        if (parser.feed(data[i]))
            veltra::DispatchFrame(parser.frame(), log, buffer, queue);
        // Every 65th byte (i = 64, 129, …) clears replyAvailable so a queued reply can be
        // delivered.
        if (i % 65 == 64) {
            buffer.replyAvailable = false;
            veltra::DeliverQueuedReply(buffer, queue);
        }
    }
    return 0;
}
