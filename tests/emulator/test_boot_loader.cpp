// The boot loader's side: restarts between the two modes, firmware blocks,
// database blocks and the read-back stream.
#include "EmulatorFixture.h"

#include <QFile>

namespace veltra::emulator::test {
namespace {

// The version name the boot loader answers with. The application answers with " VELTRAV01.hex"
// instead.
const std::string kBootName = "VELTRAISPV01.hex";

// 32 data bytes counting up from seed and wrapping at 256. Different seeds tell blocks apart.
Bytes Block(std::uint8_t seed)
{
    Bytes data(32);
    for (int k = 0; k < 32; ++k)
        data[k] = std::uint8_t(seed + k);
    return data;
}

// Builds 0x05, the command byte and 0x01, then total, sequence, first address and last address as
// 32-bit little-endian words, then the data. The last address is always start + 31.
Bytes BlockWrite(std::uint8_t command, std::uint32_t total, std::uint32_t sequence,
                 std::uint32_t start, const Bytes& data)
{
    Bytes p{0x05, command, 0x01};
    for (std::uint32_t v : {total, sequence, start, start + 31})
        p = Concat(p, U32(v));
    return Concat(p, data);
}

Bytes FirmwareWrite(std::uint32_t total, std::uint32_t sequence, std::uint32_t index,
                    const Bytes& data)
{
    // Firmware block n goes to 0x08004000 + 32 * n; block 2 lands at 0x08004040.
    return BlockWrite(0xA0, total, sequence, 0x08004000 + 32 * index, data);
}

TEST_F(EmulatorTest, RestartCommandComesBackInTheOtherMode)
{
    startAndOpen();
    // The restart request gets no reply. The connection closes and the emulator later listens in
    // the other mode, so the client has to open a new connection.
    client_.send({0x05, 0xA0, 0xFD});
    EXPECT_FALSE(client_.frame());
    EXPECT_TRUE(client_.closed());
    ASSERT_TRUE(emulator_->waitFor(emulator::ListeningIn(AmplifierMode::BootLoader), 5000));

    ASSERT_TRUE(client_.open(emulator_->socketPath()));
    // Sequence 1 is sent, and the last received record must show it.
    client_.send({0x05, 0x0B}, 1);
    EXPECT_EQ(client_.reply(),
              Concat({0x05, 0x0B, 0xFF}, Bytes(kBootName.begin(), kBootName.end())));
    EXPECT_EQ(emulator_->state().received.back().sequence, 1);

    client_.send({0x05, 0xA0, 0xFD}, 1);
    EXPECT_FALSE(client_.frame());
    ASSERT_TRUE(emulator_->waitFor(emulator::ListeningIn(AmplifierMode::Application), 5000));
    EXPECT_EQ(emulator_->state().mode, AmplifierMode::Application);
}

TEST_F(EmulatorTest, ProgramsFirmwareBlocksAndKeepsThemAfterTheRestart)
{
    EmulatorFaults faults;
    // Matching the exchanges below, block 1 is refused on its first two attempts and accepted on
    // the third.
    faults.refuseFirmware = BlockRefusal{1, 2};
    startAndOpen(AmplifierMode::BootLoader, faults);
    // 0x05 0xA0 0x07 is sent first, and its reply must start with 0xFF.
    client_.send({0x05, 0xA0, 0x07}, 1);
    auto started = client_.reply();
    ASSERT_TRUE(started);
    EXPECT_EQ(started->at(0), 0xFF);

    // 0x05 0x2F 0xFF accepts a block and 0x05 0x2F 0xFC refuses it. The sequence number rises with
    // every attempt, retries included.
    const Bytes ok{0x05, 0x2F, 0xFF}, failed{0x05, 0x2F, 0xFC};
    std::uint32_t sequence = 1;
    client_.send(FirmwareWrite(3, sequence++, 0, Block(0)), 1);
    EXPECT_EQ(client_.reply(), ok);
    for (int attempt = 0; attempt < 2; ++attempt) {
        client_.send(FirmwareWrite(3, sequence++, 1, Block(100)), 1);
        EXPECT_EQ(client_.reply(), failed);
    }
    client_.send(FirmwareWrite(3, sequence++, 1, Block(100)), 1);
    EXPECT_EQ(client_.reply(), ok);
    client_.send(FirmwareWrite(3, sequence++, 2, Block(200)), 1);
    EXPECT_EQ(client_.reply(), ok);
    // The boot loader lies below the application area.
    client_.send(BlockWrite(0xA0, 3, sequence++, 0x08000000, Block(9)), 1);
    EXPECT_EQ(client_.reply(), failed);

    // Only the accepted blocks, in index order, make up the firmware. The refused writes and the
    // write below the application area add nothing.
    const Bytes firmware = Concat(Concat(Block(0), Block(100)), Block(200));
    EXPECT_EQ(emulator_->firmware(), firmware);
    // After the restart into application mode, the firmware file on disk holds the same three
    // blocks.
    client_.send({0x05, 0xA0, 0xFD}, 1);
    ASSERT_TRUE(emulator_->waitFor(emulator::ListeningIn(AmplifierMode::Application), 5000));
    QFile file(QString::fromStdString(emulator_->firmwarePath()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    EXPECT_EQ(Bytes(stored.begin(), stored.end()), firmware);
}

TEST_F(EmulatorTest, WritesDatabaseBlocksAndReadsTheFlashBack)
{
    EmulatorFaults faults;
    // Here a refused database block is answered with 0x05 0x2F 0x00. The same block is then sent
    // again under the next sequence number.
    faults.refuseDatabase = BlockRefusal{1, 1};
    startAndOpen(AmplifierMode::BootLoader, faults);
    const Bytes ok{0x05, 0x2F, 0xFF}, repeat{0x05, 0x2F, 0x00};
    client_.send(BlockWrite(0x2F, 198, 1, 0, Block(1)), 1);
    EXPECT_EQ(client_.reply(), ok);
    client_.send(BlockWrite(0x2F, 198, 2, 32, Block(2)), 1);
    EXPECT_EQ(client_.reply(), repeat);
    client_.send(BlockWrite(0x2F, 198, 3, 32, Block(2)), 1);
    EXPECT_EQ(client_.reply(), ok);
    EXPECT_EQ(flashRange(0, 64), Concat(Block(1), Block(2)));

    // Requests the read-back. 3457 frames of 32 bytes follow, which is 110624 bytes. Each frame
    // carries its number as 16 bits little-endian in bytes 3 and 4 and is acknowledged by the
    // client.
    client_.send({0x05, 0xA0, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x02, 0x08}, 1);
    Bytes readBack;
    for (int i = 0; i < 3457; ++i) {
        auto frame = client_.reply();
        ASSERT_TRUE(frame) << "frame " << i;
        ASSERT_EQ(frame->size(), 37u);
        ASSERT_EQ(Bytes(frame->begin(), frame->begin() + 5),
                  (Bytes{0x05, 0x2F, 0x00, std::uint8_t(i), std::uint8_t(i >> 8)}));
        readBack.insert(readBack.end(), frame->begin() + 5, frame->end());
        client_.send(ok, 1);
    }
    // The bytes read back start at flash address 0, so they include the two database blocks
    // written above.
    EXPECT_EQ(readBack, flashRange(0, 3457 * 32));
    client_.send({0x05, 0x0B}, 1);
    auto next = client_.reply();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->at(1), 0x0B); // no 3458th frame
}

TEST_F(EmulatorTest, BootLoaderIgnoresParameterCommands)
{
    startAndOpen(AmplifierMode::BootLoader);
    const Bytes before = emulator_->flash();
    // In boot-loader mode this parameter command is neither acknowledged nor stored. The next
    // reply is the version answer and the flash stays unchanged.
    client_.send({0x01, 0x28, 0xFF, 0x10});
    client_.send({0x05, 0x0B});
    auto reply = client_.reply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->at(1), 0x0B);
    EXPECT_EQ(emulator_->flash(), before);
}

} // namespace
} // namespace veltra::emulator::test
