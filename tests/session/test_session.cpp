// The session alone, as the command line drives it: no window, the amplifier
// found through the real socket, the working block retrieved, one field edited.
#include "link/SocketHidBackend.h"
#include "session/ChannelSelection.h"
#include "session/Session.h"
#include "support/InProcessAmplifier.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "test_sync_harness.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace veltra::test {
namespace {

struct SessionTest : ::testing::Test
{
    InProcessAmplifier amp;
    TempFolder folder;
    ScriptedDialogs dialogs;
    int endCalls = 0;
    Session session{dialogs,
                    std::make_unique<SocketHidBackend>(std::vector<std::string>{amp.socketPath()}),
                    folder.path(), [this] { ++endCalls; }, FastTimings()};
};

TEST_F(SessionTest, RetrievesTheWorkingBlockAndSendsAnEditedField)
{
    ASSERT_TRUE(session.Connect());
    EXPECT_TRUE(session.connected());

    QSignalSpy applied(&session, &Session::workingBlockApplied);
    session.RetrieveWorkingBlock();
    ASSERT_TRUE(applied.wait(20000));
    EXPECT_EQ(amp.count({0x05, 0x2F, 0x02}), 1u) << "the working block was asked for once";

    StoreSelection(session.image(), ChannelSelection::CH1);
    ASSERT_TRUE(amp.clearAfter(session.context().channel()));
    session.image().parameters().groups[0].delay = 2.5f;
    session.editor().Edit(ChannelField::Delay, 0);
    ASSERT_TRUE(amp.hasAllSentBy(session.context().channel()));
    // Class 0x01, delay 0x2C, channel 0, 2.5 ms as a little-endian float.
    EXPECT_EQ(amp.count({0x01, 0x2C, 0x00, 0x00, 0x00, 0x20, 0x40}), 1u);
    EXPECT_EQ(amp.count({0x01, 0x2C, 0x01}), 0u) << "CH1 alone is not mirrored";
    EXPECT_EQ(endCalls, 0);
}

// A request of the network service can arrive while a record is processed and wait there for
// the amplifier: the records it waits for are still taken.
TEST_F(SessionTest, AWaitStartedBetweenTwoRecordsStillHearsTheAmplifier)
{
    ASSERT_TRUE(session.Connect());
    QSignalSpy applied(&session, &Session::workingBlockApplied);
    session.RetrieveWorkingBlock();
    ASSERT_TRUE(applied.wait(20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.context().locks().busy(); }, 10000));

    std::optional<bool> read;
    bool armed = true;
    QObject::connect(&session.context().monitor(), &MonitorState::displayChanged, &session, [&] {
        if (!std::exchange(armed, false))
            return;
        // Runs in the events between this record and the next.
        QTimer::singleShot(0, &session, [&] {
            QEventLoop loop;
            QObject::connect(&session, &Session::imageRetrieved, &loop, [&](bool saved) {
                read = saved;
                loop.quit();
            });
            QObject::connect(&session.sync(), &SyncSession::transferStalled, &loop, [&] {
                read = false;
                loop.quit();
            });
            if (session.RetrieveImage())
                loop.exec();
            else
                read = false;
        });
    });
    session.image().parameters().groups[0].delay = 2.5f;
    session.editor().Edit(ChannelField::Delay, 0); // its acknowledgement is a record
    ASSERT_TRUE(QTest::qWaitFor([&] { return read.has_value(); }, 60000));
    EXPECT_TRUE(*read) << "the database read stalled";
}

TEST_F(SessionTest, NoAmplifierIsNoConnection)
{
    Session alone(dialogs, std::make_unique<SocketHidBackend>(std::vector<std::string>{}),
                  folder.path(), [this] { ++endCalls; });
    EXPECT_FALSE(alone.Connect());
    EXPECT_FALSE(alone.connected());
}

} // namespace
} // namespace veltra::test
