// The application side: identity, parameter commands applied to the flash
// and acknowledged, presets, version, the two block streams and uploads.
#include "EmulatorFixture.h"

#include "device/ImageLayout.h"
#include "emulator/FactoryFlash.h"
#include "link/SocketHidBackend.h"
#include "link/SocketHidIdentity.h"

#include <QFile>

namespace veltra::emulator::test {
namespace {

namespace L = layout;

// The identity is the first message on a new connection and arrives before any command is sent.
TEST_F(EmulatorTest, AnnouncesTheAmplifierIdentityAndServesOneConnectionAtATime)
{
    emulator_ = std::make_unique<EmulatorThread>(settings());
    ASSERT_TRUE(emulator_->start());
    ASSERT_TRUE(client_.connect(emulator_->socketPath()));
    // "VHID", then the vendor id 0x0483 and product id 0x5750 little-endian, then the report
    // lengths 65 and 65. The backend test below reads the same ids.
    const Bytes expected{'V',  'H', 'I', 'D', 0x83, 0x04, 0x50, 0x57, 0x00,
                         0x01, 65,  0,   65,  0,    0x00, 0xFF, 0x01, 0x00};
    EXPECT_EQ(client_.receive(2000), expected);

    RawClient second;
    ASSERT_TRUE(second.connect(emulator_->socketPath()));
    // The second connection is accepted but gets no identity while the first stays open. Closing
    // the first lets the identity through.
    EXPECT_TRUE(second.quietFor(100)); // waits while the first is served
    client_.close();
    EXPECT_EQ(second.receive(2000), expected);
}

TEST_F(EmulatorTest, SocketBackendOpensTheEmulatorAndExchangesReports)
{
    emulator_ = std::make_unique<EmulatorThread>(settings());
    ASSERT_TRUE(emulator_->start());
    // The backend is given the emulator's socket as its one known path and opens the device by
    // that path.
    SocketHidBackend backend({emulator_->socketPath()});
    int error = 0;
    auto device = backend.open(emulator_->socketPath(), error);
    ASSERT_NE(device, nullptr) << error;
    EXPECT_EQ(device->info().vendorId, 0x0483);
    EXPECT_EQ(device->info().productId, 0x5750);
    EXPECT_EQ(device->info().inputReportLength, 65);

    Bytes report(65, 0);
    const Bytes frame = EncodeFrame({0x05, 0x0B});
    std::copy(frame.begin(), frame.end(), report.begin() + 1);
    ASSERT_TRUE(device->write(report));
    Bytes input;
    ASSERT_EQ(device->read(input, 2000), ReadResult::Report);
    // The version answer is 0x05 0x0B 0xFF followed by the application's file name.
    const Bytes answer = Concat({0x05, 0x0B, 0xFF}, Bytes{' ', 'V', 'E', 'L', 'T', 'R', 'A', 'V',
                                                          '0', '1', '.', 'h', 'e', 'x'});
    // The input report starts with report number 0 and then the reply frame of type 0x2A. The
    // sequence byte is taken from index 3 of the report, so only the rest of the frame is
    // compared.
    EXPECT_EQ(Bytes(input.begin(), input.begin() + 1 + 6 + answer.size()),
              Concat(Bytes{0}, EncodeFrame(answer, 0x2A, input[3])));
}

TEST_F(EmulatorTest, CreatesAFactoryFlashThatSurvivesARestart)
{
    startAndOpen();
    const Bytes flash = emulator_->flash();
    ASSERT_EQ(flash.size(), kFactoryFlashSize);
    EXPECT_EQ(std::string(flash.begin() + L::PresetNameAddress(1),
                          flash.begin() + L::PresetNameAddress(1) + 16),
              "DSP Preset 01   ");
    EXPECT_EQ(std::string(flash.begin() + L::kDatabaseStampAddress,
                          flash.begin() + L::kDatabaseStampAddress + 16),
              kFactoryDatabaseStamp);
    EXPECT_LE(flash[L::sys::kMasterVolume], 80);

    // Master volume 33 is set by command. After the stop, both the file on disk and a fresh
    // emulator must still hold 33.
    client_.send({0x01, 0x28, 0xFF, 33});
    ASSERT_EQ(client_.reply(), (Bytes{0xFF, 0x01, 0x28}));
    client_.close();
    emulator_->stop();

    // settings() returns the same paths each time, so this opens the file the stopped emulator
    // saved.
    QFile file(QString::fromStdString(settings().flashPath));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(std::uint8_t(file.readAll().at(L::sys::kMasterVolume)), 33);
    EmulatorThread again(settings());
    ASSERT_TRUE(again.start());
    EXPECT_EQ(again.flash()[L::sys::kMasterVolume], 33);
}

// One parameter command: its payload, the flash address where the emulator should store it, and
// the bytes expected there.
struct ParameterCase
{
    const char* name;
    Bytes payload;
    L::Address address;
    Bytes stored;
};

TEST_F(EmulatorTest, ParameterCommandsAreStoredAndAcknowledged)
{
    Bytes bands;
    // Eleven bands of three bytes each: gains count down from 0xFF, frequencies count up from 20,
    // and the last byte stays 40.
    for (int b = 0; b < 11; ++b)
        bands.insert(bands.end(), {std::uint8_t(0xFF - b), std::uint8_t(20 + b), 40});
    const Bytes limiter{70, 3, 6, 7, 20, 0};
    const std::vector<ParameterCase> cases{
        {"eq bands CH2", Concat({0x01, 0x1A, 0x01}, bands), L::SlotBase(0) + L::slot::Eq(1), bands},
        {"eq bypass",
         {0x01, 0x1A, 0xFF, 0x01, 0x00},
         L::SlotBase(0) + L::slot::EqBypass(0),
         {0x01, 0x00}},
        {"high-pass CH1",
         {0x01, 0x26, 0x00, 5, 2, 0, 3},
         L::SlotBase(0) + L::slot::HighPass(0),
         {5, 2, 0, 3}},
        {"low-pass CH2",
         {0x01, 0x27, 0x01, 9, 3, 1, 3},
         L::SlotBase(0) + L::slot::LowPass(1),
         {9, 3, 1, 3}},
        {"master volume", {0x01, 0x28, 0xFF, 0x32}, L::sys::kMasterVolume, {0x32}},
        {"pink noise",
         {0x01, 0x28, 0xFE, 0x00, 0x01, 0x3C},
         L::sys::kPinkNoise1,
         {0x00, 0x01, 0x3C}},
        {"volume and phase CH1",
         {0x01, 0x28, 0x00, 0x00, 0x00, 0xA0, 0x42, 0x01},
         L::SlotBase(0) + L::slot::Volume(0),
         {0x00, 0x00, 0xA0, 0x42}},
        {"delay CH2",
         {0x01, 0x2C, 0x01, 0x00, 0x00, 0x48, 0x41},
         L::SlotBase(0) + L::slot::Delay(1),
         {0x00, 0x00, 0x48, 0x41}},
        {"limiter CH1", Concat({0x01, 0x2D, 0x00}, limiter), L::SlotBase(0) + L::slot::Limiter(0),
         limiter},
    };
    startAndOpen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        client_.send(c.payload);
        // Every acknowledgement is 0xFF 0x01 followed by the command byte it answers.
        EXPECT_EQ(client_.reply(), (Bytes{0xFF, 0x01, c.payload[1]}));
        EXPECT_EQ(flashRange(c.address, c.stored.size()), c.stored);
    }
    // The trailing 0x01 of the volume-and-phase command ends up in group 0's phase byte. That case
    // compared only the four volume bytes.
    EXPECT_EQ(flashRange(L::SlotBase(0) + L::slot::Phase(0), 1), Bytes{1});
    // Every payload is recorded, one per case, and the last one is recorded exactly as sent.
    EXPECT_EQ(emulator_->state().receivedPayloads().size(), cases.size());
    EXPECT_EQ(emulator_->state().receivedPayloads().back(), cases.back().payload);
}

TEST_F(EmulatorTest, MalformedCommandsAndKeepAliveAreNotAcknowledged)
{
    startAndOpen();
    const Bytes before = emulator_->flash();
    client_.send({0x01, 0x2C, 0x07, 0, 0, 0, 0}); // no such channel
    client_.send({0x01, 0x2D, 0x00, 1, 2});       // too short
    client_.send({0x01, 0x29, 11});               // no such preset
    client_.send({0x01, 0x33, 0x01});             // keep-alive
    // The version request is a marker: if its answer is the next reply, none of the four commands
    // above was acknowledged.
    client_.send({0x05, 0x0B});
    auto reply = client_.reply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(Bytes(reply->begin(), reply->begin() + 3), (Bytes{0x05, 0x0B, 0xFF}));
    EXPECT_EQ(emulator_->flash(), before);
}

TEST_F(EmulatorTest, StoresAndRecallsPresets)
{
    startAndOpen();
    const L::Address delay = L::SlotBase(0) + L::slot::Delay(0);
    client_.send({0x01, 0x2C, 0x00, 0x00, 0x00, 0x48, 0x41});
    ASSERT_TRUE(client_.reply());
    // Storing preset 3 copies slot 0, the working slot, into slot 3 and records 3 as the current
    // preset.
    client_.send({0x01, 0x2A, 3});
    EXPECT_EQ(client_.reply(), (Bytes{0xFF, 0x01, 0x2A}));
    EXPECT_EQ(flashRange(L::SlotBase(3), 256), flashRange(L::SlotBase(0), 256));
    EXPECT_EQ(flashRange(L::sys::kCurrentPreset, 1), Bytes{3});

    // Changing the working delay after the store and then recalling preset 3 must bring back the
    // bytes that were stored, not the later ones.
    client_.send({0x01, 0x2C, 0x00, 0x00, 0x00, 0x80, 0x3F});
    ASSERT_TRUE(client_.reply());
    client_.send({0x01, 0x29, 3});
    EXPECT_EQ(client_.reply(), (Bytes{0xFF, 0x01, 0x29}));
    EXPECT_EQ(flashRange(delay, 4), (Bytes{0x00, 0x00, 0x48, 0x41}));
}

TEST_F(EmulatorTest, StreamsTheWorkingBlockOneBlockPerAcknowledgement)
{
    startAndOpen();
    const Bytes flash = emulator_->flash();
    // Requests the working block. Blocks 0 to 128 follow, 129 in all, which is 4128 bytes. Each
    // block comes only after the previous one was acknowledged with 0x05 0x2F 0xFE.
    client_.send({0x05, 0x2F, 0x02, 0, 0, 0, 0, 0x00, 0x10, 0x00, 0x00});
    for (int i = 0; i <= 128; ++i) {
        auto block = client_.reply();
        ASSERT_TRUE(block) << "block " << i;
        // A block is 37 bytes: three command bytes, one unchecked byte, the block number and 32
        // data bytes. Block i holds the flash from address 32 * i.
        ASSERT_EQ(block->size(), 37u);
        EXPECT_EQ(Bytes(block->begin(), block->begin() + 3), (Bytes{0x05, 0x2F, 0x02}));
        ASSERT_EQ((*block)[4], i);
        EXPECT_EQ(Bytes(block->begin() + 5, block->end()), flashRange(32 * i, 32));
        if (i == 0) {
            EXPECT_TRUE(client_.quietFor(50)); // nothing before the acknowledgement
        }
        client_.send({0x05, 0x2F, 0xFE});
    }
    client_.send({0x05, 0x0B});
    auto next = client_.reply();
    ASSERT_TRUE(next);
    // A block 129 would arrive before the version answer and fail this check.
    EXPECT_EQ((*next)[1], 0x0B); // the stream ended at block 128
}

TEST_F(EmulatorTest, StreamsTheImageAndStoresUploadedBlocks)
{
    startAndOpen();
    Bytes data(32);
    for (int k = 0; k < 32; ++k)
        data[k] = std::uint8_t(k * 7);
    // Upload block number 3: addresses 64..95.
    client_.send(Concat(
        Concat({0x05, 0x2F, 0x01}, Concat(Concat(U32(217), U32(3)), Concat(U32(64), U32(95)))),
        data));
    EXPECT_EQ(client_.reply(), (Bytes{0x05, 0x2F, 0xFF}));
    EXPECT_EQ(flashRange(64, 32), data);

    // Streams the whole image back: 217 blocks of 32 bytes, which is 6944 bytes. Each block is
    // acknowledged with 0x05 0x2F 0xFF, and the result must include the uploaded bytes.
    client_.send({0x05, 0x2F, 0x00, 0, 0, 0, 0, 0x00, 0x1B, 0x00, 0x00});
    Bytes streamed;
    for (int i = 0; i <= 216; ++i) {
        auto block = client_.reply();
        ASSERT_TRUE(block) << "block " << i;
        EXPECT_EQ(Bytes(block->begin(), block->begin() + 3), (Bytes{0x05, 0x2F, 0x00}));
        ASSERT_EQ((*block)[4], i);
        streamed.insert(streamed.end(), block->begin() + 5, block->end());
        client_.send({0x05, 0x2F, 0xFF});
    }
    EXPECT_EQ(streamed, flashRange(0, 217 * 32));
    // 0x05 0x2F 0xFD is sent without waiting for a reply. If the next reply is the version answer,
    // nothing else was queued.
    client_.send({0x05, 0x2F, 0xFD});
    client_.send({0x05, 0x0B});
    auto next = client_.reply();
    ASSERT_TRUE(next);
    EXPECT_EQ((*next)[1], 0x0B);
}

TEST_F(EmulatorTest, AnswersTheVersionWithTheApplicationName)
{
    startAndOpen();
    client_.send({0x05, 0x0B});
    // The name begins with a space.
    const std::string name = " VELTRAV01.hex";
    EXPECT_EQ(client_.reply(), Concat({0x05, 0x0B, 0xFF}, Bytes(name.begin(), name.end())));
}

// An emulator left running for days must not grow with every frame: only the
// latest records are kept, while the count of frames goes on.
TEST_F(EmulatorTest, KeepsOnlyTheLatestRecordsButCountsEveryFrame)
{
    // Caps the received and sent records at four each.
    EmulatorSettings limited = settings();
    limited.recordLimit = 4;
    emulator_ = std::make_unique<EmulatorThread>(limited);
    ASSERT_TRUE(emulator_->start());
    ASSERT_TRUE(client_.open(emulator_->socketPath()));
    for (std::uint8_t n = 0; n < 10; ++n) {
        client_.send({0x01, 0x28, 0xFF, n});
        ASSERT_EQ(client_.reply(), (Bytes{0xFF, 0x01, 0x28}));
    }
    // Waits up to five seconds until the state shows ten frames received, then reads it.
    ASSERT_TRUE(emulator_->waitFor(ReceivedAtLeast(10), 5000));
    const EmulatorState state = emulator_->state();
    EXPECT_EQ(state.framesReceived, 10u);
    ASSERT_EQ(state.received.size(), 4u);
    // With ten frames and a limit of four, frames 6 to 9 remain. The six oldest were dropped, yet
    // framesReceived still counts 10.
    EXPECT_EQ(state.received.front().payload, (Bytes{0x01, 0x28, 0xFF, 6}));
    EXPECT_EQ(state.received.back().payload, (Bytes{0x01, 0x28, 0xFF, 9}));
    EXPECT_EQ(state.sent.size(), 4u);

    // Clearing empties the records and resets the count but leaves the client connected.
    emulator_->clearRecords();
    EXPECT_EQ(emulator_->state().framesReceived, 0u);
    EXPECT_TRUE(emulator_->state().received.empty());
    EXPECT_TRUE(emulator_->state().connected);
}

} // namespace
} // namespace veltra::emulator::test
