// A command through a real socket: SendFrame -> emulator -> receive parser ->
// acknowledgement wait, and the nested waits seeing only their own replies.
#include "link/SocketHidBackend.h"
#include "protocol/CommandPayloads.h"
#include "protocol/ControlChannel.h"
#include "protocol/ControlFrame.h"
#include "support/InProcessAmplifier.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace veltra;

namespace {

struct Connected
{
    explicit Connected(emulator::EmulatorFaults faults = {}) : amp(faults), emu(amp.emu)
    {
        backend = std::make_unique<SocketHidBackend>(std::vector<std::string>{amp.socketPath()});
        link = std::make_unique<DeviceLink>(*backend, diagnostics);
        EXPECT_TRUE(link->FindTheHid());
        link->setConnected(true);
        channel = std::make_unique<ControlChannel>(*link);
        channel->start();
    }
    test::InProcessAmplifier amp;
    std::unique_ptr<emulator::EmulatorThread>& emu;
    std::unique_ptr<SocketHidBackend> backend;
    DiagnosticsList diagnostics;
    std::unique_ptr<DeviceLink> link;
    std::unique_ptr<ControlChannel> channel;
};

} // namespace

TEST(RoundTrip, CommandIsAcknowledgedThroughTheSocket)
{
    Connected c;
    const auto payload = payload::SetDelay(1, 12.5f);
    ASSERT_TRUE(c.channel->Send(payload));
    const bool acked =
        c.channel->AwaitReply(2000, [](const ReplyBuffer& r) { return r.payload[0] == 0xFF; });
    EXPECT_TRUE(acked);
    ASSERT_TRUE(c.emu->waitFor(emulator::ReceivedAtLeast(1), 1000));
    EXPECT_EQ(c.emu->state().receivedPayloads().front(), payload);
    // The report on the wire is the frame, report number 0 first, zero-filled to 65.
    EXPECT_EQ(c.link->lastOutputReport().size(), 65u);
    EXPECT_EQ(c.link->lastOutputReport()[1], 0xFA);
    // The sent frame and the acknowledgement are both in the monitor log.
    ASSERT_GE(c.channel->log().count(), 2u);
    EXPECT_EQ(c.channel->log().at(0).type, 0xA2);
    EXPECT_EQ(c.channel->log().at(1).type, 0x2A);
}

TEST(RoundTrip, DroppedAcknowledgementRunsTheWaitToItsLimit)
{
    emulator::EmulatorFaults faults;
    faults.dropAck = 1;
    Connected c(faults);
    c.channel->Send(payload::SetMasterVolume(40));
    EXPECT_FALSE(
        c.channel->AwaitReply(300, [](const ReplyBuffer& r) { return r.payload[0] == 0xFF; }));
    // The next command is acknowledged again.
    c.channel->Send(payload::SetMasterVolume(41));
    EXPECT_TRUE(
        c.channel->AwaitReply(2000, [](const ReplyBuffer& r) { return r.payload[0] == 0xFF; }));
}

TEST(RoundTrip, NestedWaitConsumesTheReplyItWasWaitingFor)
{
    Connected c;
    bool innerAcked = false;
    // While the outer wait runs, a timer handler sends its own command and waits.
    QTimer::singleShot(50, [&] {
        c.channel->Send(payload::SetDelay(0, 3.0f));
        innerAcked =
            c.channel->AwaitReply(2000, [](const ReplyBuffer& r) { return r.payload[0] == 0xFF; });
    });
    // The outer wait was not given a command, so it sees no acknowledgement of its own.
    const bool outerAcked =
        c.channel->AwaitReply(600, [](const ReplyBuffer& r) { return r.payload[0] == 0xFF; });
    EXPECT_TRUE(innerAcked);
    EXPECT_FALSE(outerAcked);
}

namespace {

struct PaintCounter : QWidget
{
    int paints = 0;
    void paintEvent(QPaintEvent*) override { ++paints; }
};

bool IsAck(const ReplyBuffer& r)
{
    return r.payload[0] == 0xFF;
}

} // namespace

TEST(RoundTrip, WaitWithoutPumpingPaintsAndReadsButRunsNoOtherHandler)
{
    Connected c;
    PaintCounter window;
    window.resize(40, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int ticks = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] { ++ticks; });
    other.start(5);
    // Due during the wait: it must fire right after it, not one interval later.
    bool due = false;
    QTimer::singleShot(250, [&] { due = true; });

    window.paints = 0;
    window.update();
    ASSERT_TRUE(c.channel->Send(payload::SetDelay(0, 2.0f)));
    QElapsedTimer clock;
    clock.start();
    c.channel->AwaitAck(300, false);
    EXPECT_GE(clock.elapsed(), 300); // the full time, even though the ack came early
    EXPECT_EQ(ticks, 0);
    EXPECT_GE(window.paints, 1);
    // The acknowledgement was read and kept queued, not consumed.
    EXPECT_FALSE(c.channel->replyBuffer().replyAvailable);
    EXPECT_EQ(c.channel->replyQueue().count(), 1u);
    EXPECT_FALSE(due);
    EXPECT_TRUE(c.channel->AwaitReply(1000, IsAck));
    EXPECT_TRUE(QTest::qWaitFor([&] { return due && ticks > 0; }, 150));
}

TEST(RoundTrip, WaitWithoutPumpingInsideAPumpingWaitLeavesItsReplyQueued)
{
    Connected c;
    std::size_t queuedAfterHold = 0;
    QTimer::singleShot(20, [&] {
        c.channel->Send(payload::SetDelay(1, 4.0f));
        c.channel->AwaitAck(200, false);
        queuedAfterHold = c.channel->replyQueue().count();
    });
    // The outer wait sees the acknowledgement only once the hold is over.
    EXPECT_TRUE(c.channel->AwaitReply(2000, IsAck));
    EXPECT_EQ(queuedAfterHold, 1u);
}
