// The emulator's frame timer: it never fires before its deadline, fires once, at once for a
// deadline already past, and not at all once stopped or moved.
#include "emulator/DeadlineTimer.h"

#include <QEventLoop>
#include <gtest/gtest.h>

namespace veltra::emulator::test {
namespace {

using Clock = DeadlineTimer::Clock;
using namespace std::chrono_literals;

// Runs the event loop until `timer` fires; the time it fired, or nothing after `limit`.
std::optional<Clock::time_point> WaitForTimeout(DeadlineTimer& timer,
                                                std::chrono::milliseconds limit = 5s)
{
    std::optional<Clock::time_point> fired;
    QEventLoop loop;
    QObject::connect(&timer, &DeadlineTimer::timeout, &loop, [&] {
        fired = Clock::now();
        loop.quit();
    });
    DeadlineTimer guard;
    QObject::connect(&guard, &DeadlineTimer::timeout, &loop, &QEventLoop::quit);
    guard.startAt(Clock::now() + limit);
    loop.exec();
    return fired;
}

TEST(DeadlineTimer, FiresOnceNeverBeforeItsDeadline)
{
    DeadlineTimer timer;
    int timeouts = 0;
    QObject::connect(&timer, &DeadlineTimer::timeout, [&] { ++timeouts; });
    for (const std::chrono::nanoseconds wait : {0ns, 300'000ns, 1'500'000ns, 4'000'000ns}) {
        timeouts = 0;
        const Clock::time_point due = Clock::now() + wait;
        timer.startAt(due);
        EXPECT_TRUE(timer.isActive());
        const auto fired = WaitForTimeout(timer);
        ASSERT_TRUE(fired) << wait.count();
        EXPECT_GE(*fired, due) << wait.count();
        EXPECT_FALSE(timer.isActive());
        // A later, unrelated deadline passes without a second timeout.
        DeadlineTimer later;
        WaitForTimeout(later, 2ms);
        EXPECT_EQ(timeouts, 1) << wait.count();
    }
}

TEST(DeadlineTimer, APassedDeadlineFiresOnTheNextTurn)
{
    DeadlineTimer timer;
    timer.startAt(Clock::now() - 1s);
    EXPECT_TRUE(WaitForTimeout(timer));
}

TEST(DeadlineTimer, StoppedOrMovedItKeepsOnlyItsLastDeadline)
{
    DeadlineTimer stopped;
    stopped.startAt(Clock::now() + 1ms);
    stopped.stop();
    EXPECT_FALSE(stopped.isActive());
    EXPECT_FALSE(WaitForTimeout(stopped, 20ms));

    DeadlineTimer moved;
    const Clock::time_point later = Clock::now() + 30ms;
    moved.startAt(Clock::now() + 1ms);
    moved.startAt(later);
    const auto fired = WaitForTimeout(moved);
    ASSERT_TRUE(fired);
    EXPECT_GE(*fired, later);
}

} // namespace
} // namespace veltra::emulator::test
