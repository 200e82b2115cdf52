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
    // Whether the reply buffer gets a reply whose second byte is `second`.
    bool BufferHolds(uint8_t second)
    {
        return QTest::qWaitFor([&] {
            return channel.replyBuffer().replyAvailable &&
                   channel.replyBuffer().payload[1] == second;
        });
    }

    TempFolder dir;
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

TEST(ChannelIdle, APartialFrameIsDroppedOnceReportsStop)
{
    QuietLink q;
    // The head of a frame announcing 100 payload bytes, and nothing after it.
    q.Report(Reply(7, 100), 0, 20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return q.channel.parser().state() != ReceiveParser::Idle; }));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return q.channel.parser().state() == ReceiveParser::Idle && !q.channel.replyTimerActive();
    }));
    // The next whole frame is read as usual, not as the rest of the dropped one.
    q.Report(Reply(8));
    ASSERT_TRUE(q.BufferHolds(8));
    std::vector<uint8_t> logged;
    for (std::size_t i = 0; i < q.channel.log().count(); ++i)
        if (q.channel.log().at(i).type == kFromAmplifier)
            logged.push_back(q.channel.log().at(i).payload[1]);
    EXPECT_EQ(logged, std::vector<uint8_t>{8});
}
