// The transmit path: counter, logging switch, size refusal and keep-alive.
#include "protocol/ControlFrame.h"
#include "protocol/Transmitter.h"

#include <gtest/gtest.h>

using namespace veltra;
using Bytes = std::vector<uint8_t>;

namespace {
struct Harness
{
    MonitorLog log;
    std::vector<Bytes> written;
    bool connected = true;
    Transmitter tx{log, [this](const Bytes& f) { written.push_back(f); },
                   [this] { return connected; }};
};
} // namespace

TEST(Transmitter, FramesLogsAndCounts)
{
    Harness h;
    ASSERT_TRUE(h.tx.Send({0x05, 0x0B}));
    ASSERT_EQ(h.written.size(), 1u);
    EXPECT_EQ(h.written[0], EncodeFrame(Bytes{0x05, 0x0B}));
    ASSERT_EQ(h.log.count(), 1u);
    EXPECT_EQ(h.log.front().type, 0xA2);
    EXPECT_EQ(h.log.front().sequence, 1);

    // The 256th frame is logged with sequence 0.
    for (int i = 2; i <= 256; ++i)
        h.tx.Send({0x01});
    EXPECT_EQ(h.log.at(h.log.count() - 1).sequence, 0);

    // Empty payloads are sent but never logged; with the switch off nothing is logged.
    h.log.clear();
    h.tx.Send({});
    h.tx.setLogSentFrames(false);
    h.tx.Send({0x01, 0x02});
    EXPECT_TRUE(h.log.empty());
    EXPECT_EQ(h.written.back(), EncodeFrame(Bytes{0x01, 0x02}));
}

TEST(Transmitter, RefusesOversizeAndSendsNothingOffline)
{
    Harness h;
    EXPECT_TRUE(h.tx.Send(Bytes(58, 0x11)));
    EXPECT_EQ(h.written.back().size(), 64u);
    EXPECT_FALSE(h.tx.Send(Bytes(59, 0x11)));
    EXPECT_EQ(h.written.size(), 1u);

    h.connected = false;
    h.written.clear();
    h.log.clear();
    h.tx.Send({0x01, 0x33, 0x01});
    EXPECT_TRUE(h.written.empty());
    EXPECT_TRUE(h.log.empty());
}

TEST(Transmitter, KeepAliveAfterSixIdleTicksAndNoOverflowOffline)
{
    Harness h;
    h.tx.Send({0x01});
    for (int tick = 1; tick <= 5; ++tick)
        h.tx.KeepAliveTick();
    EXPECT_EQ(h.written.size(), 1u); // five ticks: still quiet
    h.tx.KeepAliveTick();
    ASSERT_EQ(h.written.size(), 2u);
    EXPECT_EQ(h.written.back(), EncodeFrame(Bytes{0x01, 0x33, 0x01}));

    // A frame sent in between postpones it.
    for (int tick = 0; tick < 3; ++tick)
        h.tx.KeepAliveTick();
    h.tx.Send({0x02});
    for (int tick = 0; tick < 5; ++tick)
        h.tx.KeepAliveTick();
    EXPECT_EQ(h.written.size(), 3u);

    // Offline the countdown stays put below zero for any number of ticks: back online, the
    // very next tick sends (a countdown that had wrapped round would keep it quiet).
    h.connected = false;
    for (int tick = 0; tick < 70000; ++tick)
        h.tx.KeepAliveTick();
    EXPECT_EQ(h.written.size(), 3u);
    h.connected = true;
    h.tx.KeepAliveTick();
    EXPECT_EQ(h.written.size(), 4u);
}
