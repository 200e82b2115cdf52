// When the log processing runs: records are taken as soon as they are logged,
// not on the next tick, and a fixed pause holds them back until it is over.
#include "link/SocketHidBackend.h"
#include "session/AppContext.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace veltra;

namespace {

struct Offline
{
    Offline() { ctx.logProcessor().start(); }
    // A reply from the amplifier as the receive path logs it.
    void LogReply(uint8_t second)
    {
        const uint8_t payload[] = {0xFF, second};
        ctx.channel().log().append(0x2A, 2, second, payload);
        emit ctx.channel().recordsLogged();
    }

    TempFolder folder;
    ScriptedDialogs dialogs;
    AppContext ctx{dialogs, std::make_unique<SocketHidBackend>(std::vector<std::string>{}),
                   folder.path(), [] {}};
};

} // namespace

TEST(LogScheduling, RecordsAreProcessedAsSoonAsTheyAreLogged)
{
    Offline o;
    o.LogReply(1);
    o.LogReply(2);
    EXPECT_EQ(o.ctx.channel().log().count(), 2u);
    // One pass of posted events, no timer: the processing took both.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(o.ctx.channel().log().empty());
    EXPECT_FALSE(o.ctx.logProcessor().timerActive()) << "nothing left for the fallback timer";
}

TEST(LogScheduling, AFixedPauseHoldsRecordsBackUntilItIsOver)
{
    Offline o;
    std::size_t duringPause = 0;
    // Posted, not timed: runs inside the pause, where timers are held back.
    QMetaObject::invokeMethod(
        &o.ctx, [&] { o.LogReply(3); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        &o.ctx,
        [&] {
            QCoreApplication::sendPostedEvents();
            duringPause = o.ctx.channel().log().count();
        },
        Qt::QueuedConnection);
    o.ctx.channel().AwaitAck(100, false);
    EXPECT_EQ(duringPause, 1u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return o.ctx.channel().log().empty(); }));
}
