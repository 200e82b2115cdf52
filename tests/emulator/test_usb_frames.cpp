// The full-speed USB frame schedule: when reports reach the emulated amplifier and when its
// answers leave, and that the emulator on that schedule still answers every request in order.
#include "EmulatorFixture.h"
#include "emulator/UsbFrameSchedule.h"

namespace veltra::emulator::test {
namespace {

constexpr std::int64_t kMs = UsbFrameSchedule::kFrameNs;

TEST(UsbFrameSchedule, OutputReportsReachTheAmplifierOneAFrameInTheFrameAfterTheirWriting)
{
    struct Case
    {
        std::int64_t writtenNs;
        std::int64_t frame;
        const char* why;
    };
    const Case cases[] = {
        {5 * kMs + kMs / 3, 6, "written in frame 5"},
        {5 * kMs + kMs / 2, 7, "a second in frame 5 waits for the one before"},
        {5 * kMs + kMs - 1, 8, "and a third"},
        {6 * kMs, 9, "written in frame 6 while three wait"},
        {20 * kMs, 21, "after a quiet spell, the next frame again"},
        {20 * kMs + 1, 22, ""},
    };
    UsbFrameSchedule schedule;
    for (const Case& c : cases)
        EXPECT_EQ(schedule.deliver(c.writtenNs), c.frame) << c.why;
}

TEST(UsbFrameSchedule, AnswersLeaveOneAFrameAfterTheFrameTheyWereMadeIn)
{
    UsbFrameSchedule schedule;
    EXPECT_EQ(schedule.earliestSend(6 * kMs + 200), 7 * kMs);
    EXPECT_EQ(schedule.earliestSend(6 * kMs), 7 * kMs) << "made at the very start of frame 6";
    schedule.sent(7 * kMs + 100);
    // A second answer made in frame 6 takes the next free frame.
    EXPECT_EQ(schedule.earliestSend(6 * kMs + 300), 8 * kMs);
    EXPECT_EQ(schedule.earliestSend(30 * kMs + 5), 31 * kMs);

    // A request written in frame k is answered in frame k + 2: two frames a block.
    UsbFrameSchedule link;
    const std::int64_t written = 40 * kMs + kMs / 4;
    const std::int64_t arrives = UsbFrameSchedule::StartOf(link.deliver(written));
    EXPECT_EQ(arrives, 41 * kMs);
    EXPECT_EQ(link.earliestSend(arrives + 10'000), 42 * kMs);

    schedule.reset();
    EXPECT_EQ(schedule.earliestSend(2 * kMs), 3 * kMs) << "a new connection owes nothing";
    EXPECT_EQ(schedule.deliver(2 * kMs), 3);
}

TEST_F(EmulatorTest, OnUsbFramesEveryRequestIsAnsweredInOrder)
{
    EmulatorSettings s = settings();
    s.usbFrames = true;
    emulator_ = std::make_unique<EmulatorThread>(s);
    ASSERT_TRUE(emulator_->start());
    ASSERT_TRUE(client_.open(emulator_->socketPath()));
    // Written faster than the frames take them: each waits for its own frame.
    const std::uint8_t values[] = {3, 7, 11, 15, 19};
    for (std::uint8_t v : values)
        client_.send({0x01, 0x28, 0xFF, v});
    for (std::uint8_t v : values) {
        EXPECT_EQ(client_.reply(), (Bytes{0xFF, 0x01, 0x28})) << int(v);
    }
    ASSERT_TRUE(emulator_->waitFor(ReceivedAtLeast(std::size(values)), 2000));
    const auto received = emulator_->state().receivedPayloads();
    ASSERT_EQ(received.size(), std::size(values));
    for (std::size_t i = 0; i < received.size(); ++i)
        EXPECT_EQ(received[i], (Bytes{0x01, 0x28, 0xFF, values[i]})) << i;
}

} // namespace
} // namespace veltra::emulator::test
