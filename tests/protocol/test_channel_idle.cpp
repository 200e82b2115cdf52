// The channel reads input reports when the link's reader hands them over and runs
// its reply timer only while a reply waits for delivery or a frame is partly
// received: a quiet link runs no timer, and a partial frame is still dropped once
// reports stop.
#include "link/FakeSocketDevice.h"
#include "link/SocketHidBackend.h"
#include "protocol/ControlChannel.h"
#include "protocol/ControlFrame.h"
#include "support/TempFolder.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace veltra;

namespace {

constexpr uint8_t kFromAmplifier = 0x2A;

struct QuietLink
{
    QuietLink()
    {
        EXPECT_TRUE(link.FindTheHid());
        link.setConnected(true);
        channel.start();
    }
    // Sends frame bytes [from, to) as one input report (report number 0 first).
    void Report(const std::vector<uint8_t>& frame, std::size_t from, std::size_t to)
    {
        std::vector<uint8_t> report(65, 0);
        std::copy(frame.begin() + std::ptrdiff_t(from), frame.begin() + std::ptrdiff_t(to),
                  report.begin() + 1);
        device.send(report);
    }
    void Report(const std::vector<uint8_t>& frame) { Report(frame, 0, frame.size()); }
    bool BufferHolds(uint8_t second)
    {
        return QTest::qWaitFor([&] {
            return channel.replyBuffer().replyAvailable && channel.replyBuffer().payload[1] == second;
        });
    }

    test::TempFolder dir;
    FakeSocketDevice device{dir.file("amp"), 0x0483, 0x5750};
    SocketHidBackend backend{std::vector<std::string>{dir.file("amp")}};
    DiagnosticsList diagnostics;
    DeviceLink link{backend, diagnostics};
    ControlChannel channel{link};
};

std::vector<uint8_t> Reply(uint8_t second, std::size_t length = 2)
{
    std::vector<uint8_t> payload(length, 0x11);
    payload[0] = 0xFF;
    payload[1] = second;
    return EncodeFrame(payload, kFromAmplifier, second);
}

} // namespace

TEST(ChannelIdle, RepliesAreDeliveredInOrderAndTheTimerStopsWhenNothingWaits)
{
    QuietLink q;
    q.Report(Reply(1));
    ASSERT_TRUE(q.BufferHolds(1));
    EXPECT_FALSE(q.channel.replyTimerActive());

    // Nobody takes the first reply: the next two wait in the queue, and with the
    // buffer taken the timer has nothing to do.
    q.Report(Reply(2));
    q.Report(Reply(3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return q.channel.replyQueue().count() == 2; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !q.channel.replyTimerActive(); }));

    // A wait frees the buffer: the queued replies follow one after the other.
    EXPECT_TRUE(q.channel.AwaitReply(2000, [](const ReplyBuffer& r) { return r.payload[1] == 2; }));
    EXPECT_TRUE(q.BufferHolds(3));
    EXPECT_TRUE(q.channel.replyQueue().empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !q.channel.replyTimerActive(); }));
}

TEST(ChannelIdle, AFrameOverTwoReportsIsAssembledButDroppedWhenTheRestNeverComes)
{
    QuietLink q;
    const std::vector<uint8_t> longReply = Reply(7, 100); // 105 frame bytes: two reports
    ASSERT_GT(longReply.size(), 64u);

    q.Report(longReply, 0, 64);
    q.Report(longReply, 64, longReply.size());
    ASSERT_TRUE(q.BufferHolds(7));
    EXPECT_EQ(q.channel.replyBuffer().length, 100);
    q.channel.DiscardReplies();

    // Only the first part: the partial frame goes stale and the timer stops again.
    q.Report(longReply, 0, 64);
    ASSERT_TRUE(QTest::qWaitFor([&] { return q.channel.parser().state() != ReceiveParser::Idle; }));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return q.channel.parser().state() == ReceiveParser::Idle && !q.channel.replyTimerActive();
    }));
    const std::size_t logged = q.channel.log().count();
    // The late rest is no frame of its own; the next whole frame is read as usual.
    q.Report(longReply, 64, longReply.size());
    q.Report(Reply(8));
    ASSERT_TRUE(q.BufferHolds(8));
    EXPECT_EQ(q.channel.log().count(), logged + 1);
}
