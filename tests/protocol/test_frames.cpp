// Frame encoding, the receive parser and the reply dispatch.
#include "protocol/ControlFrame.h"
#include "protocol/ReceiveParser.h"
#include "protocol/Replies.h"

#include <gtest/gtest.h>

using namespace veltra;
using Bytes = std::vector<uint8_t>;

TEST(ControlFrame, EncodesKnownFrames)
{
    // In this example the frame is FA, type A2, sequence 00, length 03, the payload, a checksum
    // and F5. The checksum is the low byte of the sum of every byte before it: FA + A2 + 00 + 03 +
    // 01 + 33 + 01 = 0x1D4, kept as D4.
    EXPECT_EQ(EncodeFrame(Bytes{0x01, 0x33, 0x01}),
              (Bytes{0xFA, 0xA2, 0x00, 0x03, 0x01, 0x33, 0x01, 0xD4, 0xF5}));
    // With no payload the sum is FA + A2 = 0x19C, giving checksum 9C.
    EXPECT_EQ(EncodeFrame(Bytes{}), (Bytes{0xFA, 0xA2, 0x00, 0x00, 0x9C, 0xF5}));
    // The upgrade tool's frames carry sequence byte 01.
    EXPECT_EQ(EncodeFrame(Bytes{0x05, 0x0B}, kTypeToAmplifier, 1),
              (Bytes{0xFA, 0xA2, 0x01, 0x02, 0x05, 0x0B, 0xAF, 0xF5}));
    // 58 payload bytes plus six framing bytes make 64, which fits one 65-byte report after its
    // report number.
    const Bytes longest = EncodeFrame(Bytes(58, 0xFF));
    EXPECT_EQ(longest.size(), 64u);
    EXPECT_EQ(longest.back(), 0xF5);
}

namespace {

struct Collected
{
    std::vector<ReceivedFrame> frames;
};

// Feeds bytes one at a time and copies the parser's frame each time feed reports a completed
// frame, so several frames in one input are all collected in order.
Collected FeedAll(ReceiveParser& parser, const Bytes& bytes)
{
    Collected c;
    for (uint8_t b : bytes)
        if (parser.feed(b))
            c.frames.push_back(parser.frame());
    return c;
}

Bytes Reply(const Bytes& payload, uint8_t type = 0x2A, uint8_t sequence = 7)
{
    return EncodeFrame(payload, type, sequence);
}

} // namespace

TEST(ReceiveParser, ReassemblesFramesAcrossAndWithinReports)
{
    ReceiveParser parser;
    // Two frames in one report (report-number byte first) are both completed, in order.
    Bytes report{0x00};
    for (const Bytes& f : {Reply({0xFF, 0x01}), Reply({0x05, 0x0B, 0xFF})})
        report.insert(report.end(), f.begin(), f.end());
    // The zero padding after the two frames is fed too, and it must neither start nor complete a
    // third frame.
    report.resize(65, 0);
    auto got = FeedAll(parser, report);
    ASSERT_EQ(got.frames.size(), 2u);
    EXPECT_EQ(got.frames[0].payload[0], 0xFF);
    EXPECT_EQ(got.frames[1].length, 3);
    EXPECT_EQ(got.frames[1].sequence, 7);

    // A frame split over two reports: the second report's number byte is taken
    // as one of the frame's own bytes, so the frame is only valid when built so.
    const Bytes frame = Reply({0x00, 0x11, 0x22});
    Bytes first{0x00};
    first.insert(first.end(), frame.begin(), frame.begin() + 4); // FA 2A 07 03
    Bytes second(frame.begin() + 4, frame.end());                // begins with payload 00
    // The leading report-number 00 is fed while idle, and the four header bytes leave the parser
    // waiting for payload.
    EXPECT_TRUE(FeedAll(parser, first).frames.empty());
    EXPECT_EQ(parser.state(), ReceiveParser::Payload);
    auto rest = FeedAll(parser, second);
    ASSERT_EQ(rest.frames.size(), 1u);
    EXPECT_EQ(rest.frames[0].payload[1], 0x11);
}

TEST(ReceiveParser, DropsBadFrames)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        std::size_t frames;
    };
    Bytes badSum = Reply({0x01, 0x02});
    // The checksum is the byte before the end marker, so flipping it breaks the sum without
    // changing the length.
    badSum[badSum.size() - 2] ^= 0xFF;
    Bytes badEnd = Reply({0x01, 0x02});
    badEnd.back() = 0x00;
    // A hand-made header claiming 151 payload bytes: the parser is idle again after the length
    // byte, while 150 is still accepted.
    Bytes len151{0xFA, 0x2A, 0x00, 151};
    Bytes len150 = Reply(Bytes(150, 0x01));
    const Case cases[] = {
        {"bad checksum", badSum, 0},
        {"missing end byte", badEnd, 0},
        {"length 151 back to idle", len151, 0},
        {"length 150 accepted", len150, 1},
        {"zero length completes", Reply({}), 1},
    };
    for (const auto& c : cases) {
        ReceiveParser parser;
        EXPECT_EQ(FeedAll(parser, c.bytes).frames.size(), c.frames) << c.name;
        // Every case, accepted or not, must leave the parser idle so the next frame starts clean.
        EXPECT_EQ(parser.state(), ReceiveParser::Idle) << c.name;
    }
}

TEST(ReplyDispatch, LogsAndRepliesByTheTypeHalves)
{
    struct Case
    {
        uint8_t type;
        bool logged;
        bool reply;
    };
    const Case cases[] = {
        {0x2A, true, true}, {0x20, false, true}, {0xAA, false, true}, {0x25, false, false}};
    for (const auto& c : cases) {
        MonitorLog log;
        ReplyBuffer buffer;
        ReplyQueue queue;
        ReceiveParser parser;
        auto got = FeedAll(parser, Reply({0xFF, 0x01}, c.type));
        ASSERT_EQ(got.frames.size(), 1u);
        DispatchFrame(got.frames[0], log, buffer, queue);
        EXPECT_EQ(log.count(), c.logged ? 1u : 0u) << int(c.type);
        EXPECT_EQ(buffer.replyAvailable, c.reply) << int(c.type);
    }
    // A zero-length frame is neither logged nor a reply.
    MonitorLog log;
    ReplyBuffer buffer;
    ReplyQueue queue;
    ReceivedFrame empty;
    empty.type = 0x2A;
    DispatchFrame(empty, log, buffer, queue);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(buffer.replyAvailable);
}

TEST(ReplyDispatch, QueuesWhileTheBufferIsTakenAndDeliversInOrder)
{
    MonitorLog log;
    ReplyBuffer buffer;
    ReplyQueue queue;
    ReceivedFrame f;
    f.type = 0x2A;
    f.length = 1;
    for (uint8_t v : {1, 2, 3}) {
        f.payload[0] = v;
        DispatchFrame(f, log, buffer, queue);
    }
    // The first frame took the free buffer, and frames 2 and 3 queued behind it.
    EXPECT_EQ(buffer.payload[0], 1);
    EXPECT_EQ(queue.count(), 2u);
    EXPECT_FALSE(DeliverQueuedReply(buffer, queue)); // buffer still taken
    buffer.replyAvailable = false;
    EXPECT_TRUE(DeliverQueuedReply(buffer, queue));
    EXPECT_EQ(buffer.payload[0], 2);
    // While the queue holds entries, a new frame queues behind them even with a free buffer.
    buffer.replyAvailable = false;
    f.payload[0] = 4;
    DispatchFrame(f, log, buffer, queue);
    // Frame 4 goes to the back of the queue, so the buffer next gets 3, not 4.
    EXPECT_FALSE(buffer.replyAvailable);
    EXPECT_TRUE(DeliverQueuedReply(buffer, queue));
    EXPECT_EQ(buffer.payload[0], 3);
}

TEST(MonitorLog, DropsTheOldestWhenFull)
{
    MonitorLog log;
    for (int i = 0; i < 45; ++i) {
        const uint8_t b = static_cast<uint8_t>(i);
        log.append(0xA2, 1, b, &b);
    }
    EXPECT_EQ(log.count(), 40u);
    // With room for 40 entries, 45 appends push out the five oldest, 0..4, so the front is 5 and
    // index 39 holds 44.
    EXPECT_EQ(log.front().payload[0], 5);
    EXPECT_EQ(log.at(39).payload[0], 44);
    log.removeFirst();
    EXPECT_EQ(log.front().payload[0], 6);
    EXPECT_EQ(log.count(), 39u);
}
