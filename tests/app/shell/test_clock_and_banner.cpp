// The clock line of the menu bar and the processing banner of the main window,
// following the synchronisation without an amplifier.
#include "app/shell/ClockText.h"
#include "app/shell/MenuClock.h"
#include "app/shell/ProcessingBanner.h"
#include "session/SyncTexts.h"
#include "session/test_sync_harness.h"

#include <QDateTime>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <ctime>
#include <gtest/gtest.h>

namespace veltra::test {
namespace {

// Each case formats fixed clock fields and a path. The expected texts show the layout: year,
// month, day and hour are not zero-padded, minute and second take two digits, weekday 0 is Sun
// through 6 for Sat, and the path follows three spaces even when it is empty.
TEST(SyncClockText, ShowsDateTimeWeekdayAndEffectFile)
{
    struct Case
    {
        // Filled in the order year, month, day, hour, minute, second, weekday, as the expected
        // texts bear out: {2024, 3, 5, 9, 5, 7, 2} reads 2024/3/5 9:05:07 on a Tue.
        ClockFields time;
        std::string path;
        std::string expected;
    };
    // The cases cover an empty path, a one-character path, hour 0 and the last second of a year's
    // final minute.
    const Case cases[] = {
        {{2024, 3, 5, 9, 5, 7, 2},
         "/data/Live.VELTRA",
         "   Time\xEF\xBC\x9A"
         "2024/3/5    9:05:07    Day:Tue.   /data/Live.VELTRA"},
        {{2015, 12, 31, 23, 59, 0, 4},
         "",
         "   Time\xEF\xBC\x9A"
         "2015/12/31    23:59:00    Day:Thu.   "},
        {{2016, 1, 3, 0, 0, 10, 0},
         "a",
         "   Time\xEF\xBC\x9A"
         "2016/1/3    0:00:10    Day:Sun.   a"},
        {{2016, 1, 9, 12, 30, 45, 6},
         "",
         "   Time\xEF\xBC\x9A"
         "2016/1/9    12:30:45    Day:Sat.   "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClockText(c.time, c.path), c.expected);
}

// The clock's own read of the local time agrees with the toolkit's, zone by zone.
TEST(SyncClockText, LocalTimeAgreesWithTheToolkitInEveryZone)
{
    // Saved so the zone can be put back afterwards; isNull tells an unset TZ apart from one set to
    // an empty value.
    const QByteArray before = qgetenv("TZ");
    // Fixed offsets, one zone with daylight-saving rules and a zone 45 minutes off the hour, so
    // the minute is compared as well as the hour.
    for (const char* zone : {"UTC0", "CST-8", "EST5EDT,M3.2.0,M11.1.0", "NPT-5:45"}) {
        qputenv("TZ", zone);
        ClockFields mine;
        QDateTime theirs;
        // Repeats until both reads report the same second; otherwise a read on either side of a
        // minute boundary could differ in minute, hour or even day.
        do { // read both within one second
            mine = LocalClock().Now();
            theirs = QDateTime::currentDateTime();
        } while (theirs.time().second() != mine.second);
        EXPECT_EQ(mine.year, theirs.date().year()) << zone;
        EXPECT_EQ(mine.month, theirs.date().month()) << zone;
        EXPECT_EQ(mine.day, theirs.date().day()) << zone;
        EXPECT_EQ(mine.hour, theirs.time().hour()) << zone;
        EXPECT_EQ(mine.minute, theirs.time().minute()) << zone;
        // The toolkit numbers Monday 1 to Sunday 7, and % 7 maps Sunday to 0 to match the clock:
        // Sunday 7 becomes 0, while Saturday 6 stays 6.
        EXPECT_EQ(mine.weekday, theirs.date().dayOfWeek() % 7) << zone;
    }
    // Restores TZ exactly, unsetting it when it was not set before, so later tests see the
    // starting zone.
    if (before.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", before);
    // Makes the C library re-read the restored TZ instead of keeping the last zone of the loop.
    tzset();
}

// Session harness with no amplifier. The clock is declared after the harness, so it is built from
// a context that already exists.
class SyncOffline : public ::testing::Test
{
protected:
    SyncHarness h;
    MenuClock clock{h.ctx};
};

TEST_F(SyncOffline, DemonstrationStartShowsTheClockWithTheEffectFile)
{
    // Set before the window loads, so the clock text can end with this path.
    h.ctx.setEffectFilePath("/music/Hall.VELTRA");
    QSignalSpy changed(&clock, &MenuClock::textChanged);
    h.sync.OnMainWindowLoad();
    clock.Start();
    // No event loop runs between Start and this check, so the text must have changed by the time
    // Start returns.
    ASSERT_GE(changed.count(), 1);
    EXPECT_TRUE(clock.text().startsWith(QString::fromUtf8("   Time\xEF\xBC\x9A")));
    EXPECT_TRUE(clock.text().endsWith("   /music/Hall.VELTRA"));
}

TEST_F(SyncOffline, BannerAndProgressBarFollowTheSession)
{
    QWidget window;
    // Owned by the window through its parent and deleted with it.
    auto* banner = new ProcessingBanner(&window);
    // Binds the widget to the harness's banner state, so h.banner.Show below is what makes it
    // visible.
    banner->bind(h.banner);
    QProgressBar* progress = CreateRead24C512Progress(&window, h.sync);
    window.show();
    EXPECT_EQ(banner->objectName(), "Frame1");
    EXPECT_EQ(banner->title(), sync_text::kBannerCaption);
    EXPECT_EQ(banner->bar()->objectName(), "ProgressBar1");
    ASSERT_NE(banner->findChild<QLabel*>(), nullptr);
    EXPECT_EQ(banner->findChild<QLabel*>()->text(), "Processing");
    EXPECT_EQ(progress->objectName(), "Read24C512Progress");
    // Both stay hidden while the window is shown, until the session asks for them.
    EXPECT_FALSE(banner->isVisible());
    EXPECT_FALSE(progress->isVisible());

    h.banner.Show(2);
    // The retrieval shows the progress bar with maximum 128, one step for each block 0 through 127
    // fed below.
    h.sync.RequestWorkingBlockRetrieval();
    QTRY_VERIFY_WITH_TIMEOUT(progress->isVisible(), 2000);
    EXPECT_EQ(progress->maximum(), 128);
    EXPECT_TRUE(banner->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(banner->bar()->value() > 0, 1000);

    // Each block moves the bar; it shows the newest value, on screen or not meanwhile.
    const auto blocks = [&](int from, int to) {
        // Blocks are fed in order, and each call must return false. The bar shows the number of
        // the last block handled, so after blocks 0 to 99 it reads 99.
        for (int b = from; b <= to; ++b)
            ASSERT_FALSE(h.sync.workingRetrieval().HandleBlock(
                BlockLogLine(0x02, std::uint8_t(b), PatternBlock(b))));
    };
    blocks(0, 99);
    QTRY_COMPARE_WITH_TIMEOUT(progress->value(), 99, 1000);
    // Blocks 100 to 119 arrive while the window is hidden. The value is checked right after show
    // without waiting, so the bar must have followed them while off screen.
    window.hide();
    blocks(100, 119);
    window.show();
    EXPECT_EQ(progress->value(), 119) << "up to date before it is painted again";
    blocks(120, 127);
    // The last block is 127, which leaves the bar one short of its maximum of 128.
    QTRY_COMPARE_WITH_TIMEOUT(progress->value(), 127, 1000);
}

} // namespace
} // namespace veltra::test
