// A widget fed by the link is brought up to date once for a burst of changes, soon after
// a quiet spell, never twice within a display frame, and not while it cannot be seen.
#include "ui/LazyRefresh.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace veltra {
namespace {

struct Refreshed
{
    explicit Refreshed(int periodMs = LazyRefresh::kFrameMs)
    {
        window.resize(200, 100);
        lazy = new LazyRefresh(
            &window, [this] { times.push_back(clock.elapsed()); }, periodMs);
        clock.start();
    }
    QWidget window;
    LazyRefresh* lazy = nullptr;
    QElapsedTimer clock;
    std::vector<qint64> times;
};

TEST(LazyRefresh, ABurstOfChangesShowsInOneRefresh)
{
    Refreshed r;
    r.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r.window));
    QTest::qWait(2 * LazyRefresh::kFrameMs);
    r.times.clear();
    for (int i = 0; i < 50; ++i)
        r.lazy->request();
    EXPECT_TRUE(r.times.empty()) << "not within the turn that made the changes";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !r.times.empty(); }, 1000));
    QTest::qWait(3 * LazyRefresh::kFrameMs);
    EXPECT_EQ(r.times.size(), 1u);
}

TEST(LazyRefresh, ChangesThatFollowCloselyWaitForTheirPeriod)
{
    // A list's display frame, and a progress bar's slower pace.
    for (const int period : {LazyRefresh::kFrameMs, LazyRefresh::kProgressMs}) {
        SCOPED_TRACE(period);
        Refreshed r(period);
        r.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&r.window));
        r.times.clear();
        // A change every few milliseconds for a while, as frames logged during a transfer.
        QElapsedTimer span;
        span.start();
        qint64 lastChange = 0;
        while (span.elapsed() < 20 * period) {
            r.lazy->request();
            lastChange = r.clock.elapsed();
            QTest::qWait(2);
        }
        QTest::qWait(3 * period);
        ASSERT_GE(r.times.size(), 2u);
        for (std::size_t i = 1; i < r.times.size(); ++i)
            EXPECT_GE(r.times[i] - r.times[i - 1], period - 1) << "refresh " << i;
        EXPECT_GE(r.times.back(), lastChange) << "the last change shows in the end";
    }
}

TEST(LazyRefresh, NothingWhileHiddenAndAllAtOnceWhenShown)
{
    Refreshed r;
    for (int i = 0; i < 5; ++i)
        r.lazy->request();
    QTest::qWait(3 * LazyRefresh::kFrameMs);
    EXPECT_TRUE(r.times.empty());
    r.window.show();
    EXPECT_EQ(r.times.size(), 1u) << "brought up to date as it is shown";
}

} // namespace
} // namespace veltra
