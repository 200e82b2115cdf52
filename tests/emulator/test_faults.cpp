// Fault switches: each one changes exactly what it names.
#include "EmulatorFixture.h"

#include "emulator/EmulatorCommandLine.h"

namespace veltra::emulator::test {
namespace {

// A shared request that starts a transfer of working blocks; the tests below read each answer as
// one block and acknowledge it with {0x05, 0x2F, 0xFE} to get the next.
const Bytes kWorkingRequest{0x05, 0x2F, 0x02, 0, 0, 0, 0, 0x00, 0x10, 0x00, 0x00};

TEST_F(EmulatorTest, DropsTheNthAcknowledgement)
{
    EmulatorFaults faults;
    // Acknowledgements are counted from 1: the answer to 0x28 arrives, the second one (to 0x2C) is
    // dropped, so the next reply read is the one to 0x2D.
    faults.dropAck = 2;
    startAndOpen(AmplifierMode::Application, faults);
    client_.send({0x01, 0x28, 0xFF, 10});
    EXPECT_EQ(client_.reply(), (Bytes{0xFF, 0x01, 0x28}));
    client_.send({0x01, 0x2C, 0x00, 0, 0, 0, 0});
    client_.send({0x01, 0x2D, 0x00, 1, 2, 5, 3, 4, 0});
    EXPECT_EQ(client_.reply(), (Bytes{0xFF, 0x01, 0x2D}));
    // The command itself was applied; only its answer is missing.
    EXPECT_EQ(emulator_->state().receivedPayloads().size(), 3u);
}

TEST_F(EmulatorTest, CorruptsTheChecksumOfTheNthFrame)
{
    EmulatorFaults faults;
    // The first frame the emulator sends is spoiled, and here that frame is the answer to the 0x0B
    // request.
    faults.corruptChecksum = 1;
    startAndOpen(AmplifierMode::Application, faults);
    client_.send({0x05, 0x0B});
    auto report = client_.receive(2000);
    ASSERT_TRUE(report);
    // The expected frame is rebuilt with EncodeFrame, taking (*report)[3] from what was received
    // so that field matches; the received frame is read starting at index 1 of report.
    const Bytes good =
        EncodeFrame(Concat({0x05, 0x0B, 0xFF}, Bytes{' ', 'V', 'E', 'L', 'T', 'R', 'A', 'V', '0',
                                                     '1', '.', 'h', 'e', 'x'}),
                    0x2A, (*report)[3]);
    Bytes sent(report->begin() + 1, report->begin() + 1 + good.size());
    EXPECT_NE(sent, good);
    // Only the byte second from the end of the encoded frame is copied across, so any other
    // difference would still fail the next check.
    sent[good.size() - 2] = good[good.size() - 2];
    EXPECT_EQ(sent, good); // only the checksum differs
    // A later frame is answered normally, so the fault applies to the first frame only.
    client_.send({0x01, 0x28, 0xFF, 10});
    EXPECT_EQ(client_.reply(), (Bytes{0xFF, 0x01, 0x28}));
}

TEST_F(EmulatorTest, SendsWorkingBlocksOutOfOrder)
{
    EmulatorFaults faults;
    // Block 3 trades places with the one after it, so the recorded indices read 0, 1, 2, 4, 3, 5.
    faults.outOfOrderBlock = 3;
    startAndOpen(AmplifierMode::Application, faults);
    client_.send(kWorkingRequest);
    std::vector<int> order;
    for (int i = 0; i < 6; ++i) {
        auto block = client_.reply();
        ASSERT_TRUE(block);
        // Byte 4 of each reply is taken as the block's index.
        order.push_back(block->at(4));
        client_.send({0x05, 0x2F, 0xFE});
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 4, 3, 5}));
}

TEST_F(EmulatorTest, AnnouncesFadeInAndAnObsoleteFirmware)
{
    EmulatorFaults faults;
    // With both faults on, the fade-in notice {0x05, 0x0E} arrives unasked before any request, and
    // the version answer names V00 instead of the V01 seen in the checksum test.
    faults.fadeInNotice = true;
    faults.obsoleteFirmware = true;
    startAndOpen(AmplifierMode::Application, faults);
    EXPECT_EQ(client_.reply(), (Bytes{0x05, 0x0E}));
    client_.send({0x05, 0x0B});
    const std::string old = " VELTRAV00.hex";
    EXPECT_EQ(client_.reply(), Concat({0x05, 0x0B, 0xFF}, Bytes(old.begin(), old.end())));
}

TEST_F(EmulatorTest, ClosesTheConnectionInTheMiddleOfATransferOnce)
{
    EmulatorFaults faults;
    // Five blocks arrive, then reply() returns nothing and the client sees the connection closed.
    faults.disconnectAfterBlocks = 5;
    startAndOpen(AmplifierMode::Application, faults);
    client_.send(kWorkingRequest);
    int blocks = 0;
    while (auto block = client_.reply()) {
        ++blocks;
        // trySend is used because the acknowledgement of the fifth block can meet the closed
        // connection.
        client_.trySend({0x05, 0x2F, 0xFE}); // may meet the closed connection
    }
    EXPECT_EQ(blocks, 5);
    EXPECT_TRUE(client_.closed());

    // After reopening, the fault does not repeat: all 129 blocks (i from 0 to 128) must arrive.
    ASSERT_TRUE(client_.open(emulator_->socketPath()));
    client_.send(kWorkingRequest);
    for (int i = 0; i <= 128; ++i) {
        auto block = client_.reply();
        ASSERT_TRUE(block) << "block " << i;
        client_.send({0x05, 0x2F, 0xFE});
    }
}

TEST_F(EmulatorTest, ReadBackDiffersFromTheFlashWhenAsked)
{
    startAndOpen();
    // Faults can also be set on a running emulator through setFaults, here after startAndOpen()
    // was called without any.
    EmulatorFaults faults;
    faults.mismatchReadBack = true;
    emulator_->setFaults(faults);
    client_.send({0x05, 0x2F, 0x00, 0, 0, 0, 0, 0x00, 0x1B, 0x00, 0x00});
    auto block = client_.reply();
    ASSERT_TRUE(block);
    // The bytes from index 5 on are the block's data, and they must differ from flashRange(0, 32).
    EXPECT_NE(Bytes(block->begin() + 5, block->end()), flashRange(0, 32));
}

TEST_F(EmulatorTest, DelaysReplies)
{
    EmulatorFaults faults;
    // Nothing may arrive within 75 ms, half the 150 ms delay, which leaves slack for timing; the
    // acknowledgement must still come after that.
    faults.replyDelayMs = 150;
    startAndOpen(AmplifierMode::Application, faults);
    client_.send({0x01, 0x28, 0xFF, 10});
    EXPECT_TRUE(client_.quietFor(75));
    EXPECT_EQ(client_.reply(), (Bytes{0xFF, 0x01, 0x28}));
}

TEST(EmulatorCommandLineTest, ReadsOptionsAndFaultSwitches)
{
    // One command line sets every kind of option: values, a mode name, flags and both forms of the
    // refuse switches, where "5:2" means block 5 refused twice and a plain "7" means block 7
    // refused once.
    const auto line = ParseEmulatorCommandLine({"veltra-amp-emulator",
                                                "--socket",
                                                "/tmp/x.sock",
                                                "--flash",
                                                "/tmp/f.bin",
                                                "--mode",
                                                "boot",
                                                "--restart-ms",
                                                "20",
                                                "--pace-ms",
                                                "1",
                                                "--usb-frames",
                                                "--drop-ack",
                                                "3",
                                                "--fade-in",
                                                "--refuse-firmware-block",
                                                "5:2",
                                                "--refuse-database-block",
                                                "7",
                                                "--verbose"});
    ASSERT_EQ(line.outcome, EmulatorCommandLine::Run) << line.message;
    const EmulatorSettings& s = line.settings;
    EXPECT_EQ(s.socketPath, "/tmp/x.sock");
    EXPECT_EQ(s.flashPath, "/tmp/f.bin");
    EXPECT_EQ(s.firmwarePath, "/tmp/firmware.bin");
    EXPECT_EQ(s.mode, AmplifierMode::BootLoader);
    EXPECT_EQ(s.restartMs, 20);
    EXPECT_EQ(s.paceMs, 1);
    EXPECT_TRUE(s.usbFrames);
    EXPECT_EQ(s.faults.dropAck, 3);
    EXPECT_TRUE(s.faults.fadeInNotice);
    EXPECT_FALSE(s.faults.obsoleteFirmware);
    EXPECT_EQ(s.faults.refuseFirmware.blockIndex, 5);
    EXPECT_EQ(s.faults.refuseFirmware.times, 2);
    EXPECT_EQ(s.faults.refuseDatabase.blockIndex, 7);
    EXPECT_EQ(s.faults.refuseDatabase.times, 1);
    EXPECT_TRUE(line.verbose);

    // Each of these must give Error: an unknown mode name, a drop count of 0, a block index that
    // is not a number, and an unknown option.
    for (const QStringList& bad :
         {QStringList{"e", "--mode", "fast"}, QStringList{"e", "--drop-ack", "0"},
          QStringList{"e", "--refuse-database-block", "x:1"}, QStringList{"e", "--no-such-option"}})
        EXPECT_EQ(ParseEmulatorCommandLine(bad).outcome, EmulatorCommandLine::Error)
            << bad.join(' ').toStdString();
    const auto help = ParseEmulatorCommandLine({"e", "--help"});
    EXPECT_EQ(help.outcome, EmulatorCommandLine::Help);
    // The help text must name every option, the fault switches included, so a newly added option
    // must also be added to this list.
    for (const char* option :
         {"--socket", "--flash", "--firmware", "--mode", "--restart-ms", "--pace-ms",
          "--usb-frames", "--verbose", "--drop-ack", "--delay-ms", "--corrupt-checksum",
          "--out-of-order-block", "--fade-in", "--obsolete-firmware", "--disconnect-after-blocks",
          "--refuse-firmware-block", "--refuse-database-block", "--mismatch-read-back"})
        EXPECT_NE(help.message.find(option), std::string::npos) << option;
}

} // namespace
} // namespace veltra::emulator::test
