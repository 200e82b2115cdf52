// The panel's operations against the emulated boot loader: the effect database download, the
// binary firmware download and the read-back into VELTRA.bin.
#include "UpgradeFixture.h"
#include "upgrade/UpgradeTexts.h"

#include <QFile>

using namespace upgrade_test;
using namespace veltra::upgrade;

namespace {

Bytes ReadAll(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return Bytes(bytes.begin(), bytes.end());
}

} // namespace

class UpgradeOperationsTest : public UpgradeFixture
{
};

struct DatabaseCase
{
    int refusals;               // 05 2F 00 answers to block 5
    std::size_t frames;         // frames sent in all
    bool afterReadBack = false; // a read-back's frames still wait in the reply queue
};
// Printed in test names without the struct's padding bytes.
static void PrintTo(const DatabaseCase& c, std::ostream* os)
{
    *os << c.refusals << " refusals" << (c.afterReadBack ? " after a read-back" : "");
}

class DatabaseDownloadTest : public UpgradeFixture,
                             public ::testing::WithParamInterface<DatabaseCase>
{
};

TEST_P(DatabaseDownloadTest, ShortFileGoesOutPaddedWithZerosAndRepeatsAreAnswered)
{
    const DatabaseCase c = GetParam();
    const Bytes database = Pattern(5000, 3); // shorter than the 6297 bytes sent
    WriteBytes(HomeFile(kDatabaseFile), database);
    veltra::emulator::EmulatorFaults faults;
    if (c.refusals > 0)
        faults.refuseDatabase = {5, c.refusals};
    StartAmplifier(Mode::BootLoader, faults);
    ConnectWithoutFlow();
    // While the completion message is up, the busy text and the bar are still there; they go
    // once it is dismissed.
    QString statusDuringMessage;
    bool barDuringMessage = false;
    dialogs.onShown = [&](const veltra::ScriptedDialogs::Shown&) {
        statusDuringMessage = flow->panel().status();
        barDuringMessage = flow->panel().progressVisible();
    };

    if (c.afterReadBack) {
        // Read-back frames begin like a refusal (05 2F 00) and nobody waited for them.
        Bytes frame(37, 0x5A);
        frame[0] = 0x05, frame[1] = 0x2F, frame[2] = 0x00;
        auto& channel = flow->channel();
        for (std::size_t i = 0; i < veltra::RecordRing::kCapacity; ++i)
            channel.replyQueue().append(0x2A, 37, std::uint8_t(i), frame.data());
        std::copy(frame.begin(), frame.end(), channel.replyBuffer().payload.begin());
        channel.replyBuffer().length = 37;
        channel.replyBuffer().replyAvailable = true;
    }

    flow->Command1();

    const std::vector<Bytes> frames = Received({0x05, 0x2F, 0x01});
    ASSERT_EQ(frames.size(), c.frames);
    EXPECT_EQ(frames.front()[3], 197) << "the total field";
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text.toStdString(), text::kDatabaseDone);
    EXPECT_EQ(dialogs.shown[0].caption, "OK");
    EXPECT_EQ(statusDuringMessage.toStdString(), text::kDatabaseBusyStatus);
    EXPECT_TRUE(barDuringMessage);
    EXPECT_EQ(flow->panel().status(), QString());
    EXPECT_FALSE(flow->panel().progressVisible());
    Bytes expected = database;
    expected.resize(198 * 32, 0);
    const Bytes flash = emulator->flash();
    ASSERT_GE(flash.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), flash.begin()));
    EXPECT_FALSE(flow->firmwareBusy()) << "the database download leaves the display alone";
}

INSTANTIATE_TEST_SUITE_P(Database, DatabaseDownloadTest,
                         ::testing::Values(DatabaseCase{0, 198}, DatabaseCase{2, 200},
                                           DatabaseCase{2, 200, true}),
                         [](const auto& info) {
                             return "Repeated" + std::to_string(info.param.refusals) + "Times" +
                                    (info.param.afterReadBack ? "AfterReadBack" : "");
                         });

TEST_F(UpgradeOperationsTest, DatabaseBlockWithoutAnswerAbandonsTheDownloadAndTheToolStays)
{
    WriteBytes(HomeFile(kDatabaseFile), Pattern(100));
    veltra::emulator::EmulatorFaults faults;
    faults.dropAck = 3; // the third block's acknowledgement never comes
    StartAmplifier(Mode::BootLoader, faults);
    ConnectWithoutFlow();

    flow->Command1();

    EXPECT_EQ(Received({0x05, 0x2F, 0x01}).size(), 3u);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text.toStdString(), text::kDatabaseTimeout);
    EXPECT_TRUE(flow->panel().progressVisible());
    EXPECT_EQ(ends, 0);
}

TEST_F(UpgradeOperationsTest, BinaryFirmwareIsProgrammedFromOffsetZeroAndTheToolEnds)
{
    const Bytes firmware = Pattern(100); // 4 blocks, the last with 4 bytes of the file
    WriteBytes(HomeFile(kFirmwareBinFile), firmware);
    StartAmplifier(Mode::BootLoader);
    ConnectWithoutFlow();

    flow->Command3();

    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Received({0x05, 0xA0, 0x07}).size(), 1u);
    EXPECT_EQ(Received({0x05, 0xA0, 0x01}).size(), 4u);
    ASSERT_TRUE(emulator->waitFor(veltra::emulator::ListeningIn(Mode::Application), 5000))
        << "restarted";
    Bytes expected = firmware;
    expected.resize(4 * 32, 0);
    EXPECT_EQ(emulator->firmware(), expected);
    EXPECT_EQ(flow->panel().status().toStdString(), text::kBinSucceeded);
    EXPECT_TRUE(flow->firmwareBusy());
}

TEST_F(UpgradeOperationsTest, MissingBinaryFileSendsNothingAndReportsCompletion)
{
    StartAmplifier(Mode::BootLoader);
    ConnectWithoutFlow();

    flow->Command3();

    EXPECT_EQ(ends, 0);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text.toStdString(), text::kBinEmpty);
    EXPECT_FALSE(flow->panel().progressVisible());
    // The download start would wipe the firmware in the boot loader: not for an empty image.
    EXPECT_TRUE(Received({0x05, 0xA0}).empty());
}

TEST_F(UpgradeOperationsTest, ReadBackStoresAllFramesInVeltraBinAndStops)
{
    StartAmplifier(Mode::BootLoader);
    ConnectWithoutFlow();
    UpgradeFlow& tool = *flow;

    tool.Command2();
    EXPECT_TRUE(tool.monitor().saveBin());
    EXPECT_EQ(tool.panel().status().toStdString(), text::kReadBackStatus);
    ASSERT_TRUE(WaitUntil([&] { return !tool.monitor().saveBin(); }, 60000))
        << tool.readBack().capture().count() << " frames";

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text.toStdString(), text::kReadBackDone);
    EXPECT_FALSE(tool.panel().progressVisible());
    EXPECT_EQ(Received({0x05, 0xA0, 0x00}).size(), 1u);
    // The last acknowledgement may still be on its way.
    EXPECT_TRUE(WaitUntil([&] { return Received({0x05, 0x2F, 0xFF}).size() == 3457u; }, 2000));

    // Frame k carries flash bytes 32k..32k+31; past the flash's content they read FF.
    Bytes expected = emulator->flash();
    expected.resize(3457 * 32, 0xFF);
    const Bytes file = ReadAll(HomeFile(kReadBackFile));
    EXPECT_EQ(file.size(), expected.size());
    EXPECT_TRUE(file == expected);
}

TEST_F(UpgradeOperationsTest, ReadBackSwitchedOffStopsStoringAndAcknowledging)
{
    StartAmplifier(Mode::BootLoader);
    ConnectWithoutFlow();
    UpgradeFlow& tool = *flow;

    tool.Command2();
    ASSERT_TRUE(WaitUntil([&] { return tool.readBack().capture().count() >= 10; }, 10000));
    tool.monitor().setSaveBin(false); // the operator unticks 保存D:\SST25VF04.BIN
    const std::size_t stored = tool.readBack().capture().count();
    WaitUntil([] { return false; }, 300);

    EXPECT_LE(tool.readBack().capture().count(), stored + 1);
    EXPECT_LT(Received({0x05, 0x2F, 0xFF}).size(), 3457u);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(ReadAll(HomeFile(kReadBackFile)).empty())
        << "an unfinished read-back writes nothing";
}
