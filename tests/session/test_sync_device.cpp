// The synchronisation against the emulated amplifier through the real socket:
// the connected start, the image read of the menu, uploads with their
// read-back, and the amplifier's faults. The emulator's records are the
// frames the amplifier really received.
#include "emulator/EmulatorThread.h"
#include "protocol/CommandPayloads.h"
#include "session/ChannelSelection.h"
#include "session/EffectFileController.h"
#include "session/SyncTexts.h"
#include "test_sync_harness.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace veltra::test {
namespace {

using emulator::EmulatorFaults;
using emulator::EmulatorThread;

// n is clamped to the payload's size, so a payload shorter than the prefix compares as itself and
// does not match.
Bytes Prefix(const Bytes& payload, std::size_t n)
{
    return Bytes(payload.begin(), payload.begin() + std::ptrdiff_t(std::min(n, payload.size())));
}

// Reads a little-endian 32-bit word; the caller must make sure bytes at to at + 3 exist.
std::uint32_t U32At(const Bytes& p, std::size_t at)
{
    return std::uint32_t(p[at]) | std::uint32_t(p[at + 1]) << 8 | std::uint32_t(p[at + 2]) << 16 |
           std::uint32_t(p[at + 3]) << 24;
}

// Pads with zeros past the end; for example, a 100-byte input read from 90 for 32 bytes gives 10
// bytes of data and 22 zeros.
Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t count)
{
    Bytes out(count, 0);
    for (std::size_t i = 0; i < count && from + i < bytes.size(); ++i)
        out[i] = bytes[from + i];
    return out;
}

// A flash that a retrieval can copy without any value being corrected on the way.
Bytes TestFlash()
{
    Bytes flash(8192);
    for (std::size_t i = 0; i < flash.size(); ++i)
        flash[i] = std::uint8_t((i * 13 + 1) % 253);
    flash[1] = 3;                                           // preset number
    flash[9] = 40;                                          // master volume
    flash[10] = 80;                                         // its limit
    std::fill(flash.begin() + 740, flash.begin() + 764, 0); // working slot limiters
    return flash;
}

class SyncDevice : public ::testing::Test
{
protected:
    // The emulator is started on a socket inside the temporary folder before the harness looks for
    // the device at that path; the link is then marked connected and the context started.
    void Start(EmulatorFaults faults = {}, SyncTimings timings = FastTimings())
    {
        flash_ = TestFlash();
        ASSERT_TRUE(WriteFile(dir_.filePath("flash.bin"), flash_));
        emulator::EmulatorSettings settings;
        settings.socketPath = dir_.filePath("amp.sock").toStdString();
        settings.flashPath = dir_.filePath("flash.bin").toStdString();
        settings.faults = faults;
        emulator_ = std::make_unique<EmulatorThread>(settings);
        std::string error;
        // start writes its failure into error, which the assertion prints.
        ASSERT_TRUE(emulator_->start(&error)) << error;
        h_ = std::make_unique<SyncHarness>(std::vector<std::string>{settings.socketPath}, timings);
        ASSERT_TRUE(h_->ctx.link().FindTheHid());
        h_->ctx.link().setConnected(true);
        h_->ctx.start();
    }

    // Payloads the amplifier received that start with the given bytes.
    std::vector<Bytes> Received(const Bytes& prefix) const
    {
        std::vector<Bytes> out;
        // Payloads are listed in the order the amplifier received them, which the index checks
        // rely on.
        for (const auto& p : emulator_->state().receivedPayloads())
            if (Prefix(p, prefix.size()) == prefix)
                out.push_back(p);
        return out;
    }
    // Index of the first received payload equal to p at or after from, -1 if none.
    int IndexOf(const Bytes& p, int from = 0) const
    {
        const auto all = emulator_->state().receivedPayloads();
        for (std::size_t i = std::size_t(from); i < all.size(); ++i)
            if (all[i] == p)
                return int(i);
        return -1;
    }

    QTemporaryDir dir_;
    Bytes flash_;
    std::unique_ptr<EmulatorThread> emulator_;
    std::unique_ptr<SyncHarness> h_;
};

// The exact payloads the amplifier must receive for the requests, the acknowledgements, the
// confirmation and the version query; transfers are compared against them as whole payloads.
const Bytes kWorkingRequest{0x05, 0x2F, 0x02, 0, 0, 0, 0, 0x00, 0x10, 0, 0};
const Bytes kImageRequest{0x05, 0x2F, 0x00, 0, 0, 0, 0, 0x00, 0x1B, 0, 0};
const Bytes kWorkingAck{0x05, 0x2F, 0xFE};
const Bytes kImageAck{0x05, 0x2F, 0xFF};
const Bytes kVerified{0x05, 0x2F, 0xFD};
const Bytes kVersion{0x05, 0x0B};

TEST_F(SyncDevice, ConnectedStartLocksRetrievesTheWorkingBlockThenAsksForTheVersion)
{
    Start({}, SyncTimings{}); // the program's own 8000 ms pause
    SyncHarness& h = *h_;
    // It starts as true, so if the refresh never runs, the later expectation still fails.
    bool versionBeforeRefresh = true;
    qint64 refreshAt = 0;
    QElapsedTimer clock;
    // Records the time of the refresh and whether the version request had already been received at
    // that moment.
    QObject::connect(&h.sync, &SyncSession::workingBlockApplied, [&] {
        refreshAt = clock.elapsed();
        versionBeforeRefresh = !Received(kVersion).empty();
    });

    h.sync.SetRetrievalRequested(); // the start window's found reaction
    clock.start();
    h.sync.OnMainWindowLoad();
    h.ctx.locks().begin();
    QTRY_VERIFY_WITH_TIMEOUT(!Received(kVersion).empty(), 20000);
    const qint64 versionAt = clock.elapsed();

    EXPECT_EQ(h.windowEnabled, (std::vector<bool>{false, false, false, true}));
    ASSERT_FALSE(h.lockHistory.empty());
    EXPECT_TRUE(h.lockHistory.front()) << "locked during the countdown";
    EXPECT_FALSE(h.lockHistory.back()) << "unlocked by the last block";

    const auto transfers = Received({0x05, 0x2F});
    // One request plus one acknowledgement for each of blocks 0 to 128: 1 + 129 = 130.
    ASSERT_EQ(transfers.size(), 130u);
    EXPECT_EQ(transfers[0], kWorkingRequest);
    for (std::size_t i = 1; i < transfers.size(); ++i)
        EXPECT_EQ(transfers[i], kWorkingAck) << i;
    EXPECT_EQ(Received(kVersion), std::vector<Bytes>{kVersion});
    EXPECT_FALSE(versionBeforeRefresh);
    EXPECT_GT(IndexOf(kVersion), IndexOf(kWorkingRequest));
    // With the real timings, the version request must not come before the 8000 ms pause has
    // passed.
    EXPECT_GE(versionAt, 8000) << "the version request waits out the pause";
    EXPECT_LT(refreshAt, versionAt);

    const auto memory = h.ctx.image().memory();
    // 4097 bytes are the copy length of a retrieval, which is blocks 0 to 127 plus the first byte
    // of block 128.
    Bytes expected = Slice(flash_, 0, 4097);
    expected[7] = expected[8] = 0; // the window's own selection stays (CH1)
    EXPECT_EQ(Bytes(memory.begin(), memory.begin() + 4097), expected);
    // The value 40 comes from TestFlash, so the system values were taken from the amplifier
    // unchanged.
    EXPECT_EQ(h.ctx.image().parameters().system.masterVolume, 40);
    EXPECT_EQ(h.refreshCalls, 1);
    EXPECT_FALSE(h.ctx.locks().busy());
    EXPECT_FALSE(h.ctx.locks().locked());
    EXPECT_FALSE(h.sync.progress().visible);
    EXPECT_TRUE(h.dialogs.shown.empty());
}

TEST_F(SyncDevice, MenuReadStoresAll217BlocksThenRetrievesTheWorkingBlock)
{
    Start();
    SyncHarness& h = *h_;
    const QString path = h.sync.imageFilePath();
    // An 8000-byte file makes it visible that the read writes only its first 6944 bytes.
    ASSERT_TRUE(WriteFile(path, Bytes(8000, 0xAA)));
    QSignalSpy image(&h.sync, &SyncSession::imageRetrieved);
    QSignalSpy working(&h.sync, &SyncSession::workingBlockRetrieved);

    h.sync.MenuRead();
    EXPECT_TRUE(h.ctx.locks().busy());
    // The working-block signal comes last, after the image read, so waiting for it waits for both
    // transfers.
    QTRY_COMPARE_WITH_TIMEOUT(working.count(), 1, 30000);

    ASSERT_EQ(image.count(), 1);
    EXPECT_TRUE(image[0][0].toBool());
    const Bytes file = ReadFile(path);
    ASSERT_EQ(file.size(), 8000u);
    // 217 blocks × 32 bytes = 6944, so the check ends right after block 216.
    EXPECT_EQ(Slice(file, 0, 6944), Slice(flash_, 0, 6944)) << "block 216 included";
    EXPECT_EQ(Slice(file, 6944, 8000 - 6944), Bytes(8000 - 6944, 0xAA));

    const auto transfers = Received({0x05, 0x2F});
    // One image request, 217 image acknowledgements, one working request and 129 working
    // acknowledgements: 348 payloads.
    ASSERT_EQ(transfers.size(), 1u + 217u + 1u + 129u);
    EXPECT_EQ(transfers[0], kImageRequest);
    EXPECT_EQ(std::count(transfers.begin(), transfers.end(), kImageAck), 217);
    // Index 218 is the first payload after the image request and its 217 acknowledgements.
    EXPECT_EQ(transfers[218], kWorkingRequest);
    EXPECT_EQ(std::count(transfers.begin(), transfers.end(), kWorkingAck), 129);
    EXPECT_FALSE(h.ctx.monitor().saveBin());
    EXPECT_FALSE(h.ctx.locks().busy());
    EXPECT_EQ(h.refreshCalls, 1);
}

TEST_F(SyncDevice, UploadSends218BlocksReadsBackAndConfirms)
{
    Start();
    SyncHarness& h = *h_;
    // A 7000-byte file holds more than an upload sends, so the limit on what goes up can be
    // checked.
    Bytes effect(7000);
    for (std::size_t i = 0; i < effect.size(); ++i)
        effect[i] = std::uint8_t((i * 5 + 3) % 241);
    ASSERT_TRUE(WriteFile(h.sync.imageFilePath(), effect));
    h.ctx.locks().lockAll();
    QSignalSpy verified(&h.sync, &SyncSession::verificationFinished);
    QSignalSpy working(&h.sync, &SyncSession::workingBlockRetrieved);

    h.sync.ScheduleUpload();
    EXPECT_TRUE(h.ctx.locks().busy());
    EXPECT_TRUE(h.banner.state().visible);
    QTRY_COMPARE_WITH_TIMEOUT(verified.count(), 1, 30000);
    EXPECT_TRUE(verified[0][0].toBool());

    // Upload blocks are the payloads that start with the upload command's first three bytes.
    const auto blocks = Received({0x05, 0x2F, 0x01});
    ASSERT_EQ(blocks.size(), 218u);
    for (std::uint32_t i = 0; i < 218; ++i) {
        const Bytes& b = blocks[i];
        // Each block is a 19-byte header of command bytes and four 32-bit words, followed by 32
        // data bytes.
        ASSERT_EQ(b.size(), 51u);
        EXPECT_EQ(U32At(b, 3), 217u);
        EXPECT_EQ(U32At(b, 7), i + 1);
        // The third and fourth words are the block's first and last byte address; for i = 2 they
        // are 64 and 95.
        EXPECT_EQ(U32At(b, 11), 32 * i);
        EXPECT_EQ(U32At(b, 15), 32 * i + 31);
        Bytes data = Slice(effect, 32 * i, 32);
        for (std::uint32_t j = 0; j < 32; ++j)
            if (32 * i + j > 6912)
                data[j] = 0; // nothing beyond byte 6912 goes up
        EXPECT_EQ(Bytes(b.begin() + 19, b.end()), data) << i;
    }
    // The amplifier's flash, the read-back file and the effect agree on bytes 0 to 6912.
    EXPECT_EQ(Slice(emulator_->flash(), 0, 6913), Slice(effect, 0, 6913));
    EXPECT_EQ(Slice(ReadFile(h.sync.verifyFilePath()), 0, 6913), Slice(effect, 0, 6913));
    EXPECT_EQ(ReadFile(h.sync.imageFilePath()), effect);
    // The read-back uses one image request and 217 acknowledgements, like a menu read.
    EXPECT_EQ(Received(kImageRequest).size(), 1u);
    EXPECT_EQ(Received(kImageAck).size(), 217u);
    // The confirmation follows the comparison and may arrive a little later, so it is polled.
    QTRY_COMPARE_WITH_TIMEOUT(Received(kVerified).size(), std::size_t(1), 2000);
    EXPECT_TRUE(h.banner.state().visible);
    EXPECT_TRUE(h.dialogs.shown.empty());

    // 21 ticks later the working block follows.
    QTRY_COMPARE_WITH_TIMEOUT(working.count(), 1, 20000);
    EXPECT_GT(IndexOf(kWorkingRequest), IndexOf(kVerified));
    EXPECT_FALSE(h.ctx.locks().busy());
    EXPECT_FALSE(h.ctx.locks().locked());
}

TEST_F(SyncDevice, UploadDuringAWorkingBlockRetrievalTakesItsPlace)
{
    EmulatorFaults faults;
    faults.replyDelayMs = 10; // long enough to load while working blocks still come
    Start(faults);
    SyncHarness& h = *h_;
    // As the window's refresh does: every value is sent again, each with its wait.
    QObject::connect(&h.sync, &SyncSession::workingBlockApplied, [&h] {
        // Eight sends, each waiting up to 1000 ms, keep the event loop busy inside the refresh
        // while the upload is scheduled.
        for (int i = 0; i < 8; ++i)
            h.ctx.SendAndWait(payload::SetMasterVolume(40), 1000, true);
    });
    Bytes effect(6913);
    for (std::size_t i = 0; i < effect.size(); ++i)
        effect[i] = std::uint8_t((i * 5 + 3) % 241);
    QSignalSpy verified(&h.sync, &SyncSession::verificationFinished);
    QSignalSpy failed(&h.sync, &SyncSession::uploadFailed);
    // An entry is true when a working block was applied before the upload was verified.
    std::vector<bool> busyAtRefresh;
    QObject::connect(&h.sync, &SyncSession::workingBlockApplied,
                     [&] { busyAtRefresh.push_back(verified.isEmpty()); });

    h.sync.RequestWorkingBlockRetrieval();
    // At least 120 acknowledgements means the upload is scheduled near the end of the retrieval,
    // when its last blocks are still arriving.
    QTRY_VERIFY_WITH_TIMEOUT(Received(kWorkingAck).size() >= 120, 10000);
    ASSERT_TRUE(WriteFile(h.sync.imageFilePath(), effect));
    h.sync.ScheduleUpload();
    // Either ending counts, so a failed upload stops the wait instead of timing out.
    QTRY_COMPARE_WITH_TIMEOUT(verified.count() + failed.count(), 1, 30000);

    EXPECT_EQ(failed.count(), 0);
    ASSERT_EQ(verified.count(), 1);
    EXPECT_TRUE(verified[0][0].toBool());
    EXPECT_TRUE(h.dialogs.shown.empty());
    EXPECT_EQ(Slice(emulator_->flash(), 0, 6913), effect);
    EXPECT_TRUE(std::find(busyAtRefresh.begin(), busyAtRefresh.end(), true) == busyAtRefresh.end())
        << "no stale working block applied (and sent again) while the upload runs";
    EXPECT_TRUE(h.ctx.locks().busy()) << "the retrieval after the upload has not ended it yet";
}

TEST_F(SyncDevice, ReadBackDifferenceIsReportedAndUnlocks)
{
    EmulatorFaults faults;
    faults.mismatchReadBack = true;
    Start(faults);
    SyncHarness& h = *h_;
    const Bytes effect(6913, 0x42);
    ASSERT_TRUE(WriteFile(h.sync.imageFilePath(), effect));
    h.ctx.locks().lockAll();
    QSignalSpy verified(&h.sync, &SyncSession::verificationFinished);

    h.sync.ScheduleUpload();
    QTRY_COMPARE_WITH_TIMEOUT(verified.count(), 1, 30000);
    EXPECT_FALSE(verified[0][0].toBool());
    ASSERT_EQ(h.dialogs.shown.size(), 1u);
    EXPECT_EQ(h.dialogs.shown[0].caption, "OK");
    EXPECT_EQ(h.dialogs.shown[0].text, sync_text::kVerifyFailed);
    EXPECT_FALSE(h.ctx.locks().busy());
    EXPECT_FALSE(h.ctx.locks().locked());
    EXPECT_TRUE(Received(kVerified).empty());
    EXPECT_TRUE(Received(kWorkingRequest).empty());
    // The read-back file holds the differing data the amplifier returned, not the uploaded 0x42.
    EXPECT_NE(ReadFile(h.sync.verifyFilePath()).at(0), 0x42);
    EXPECT_EQ(ReadFile(h.sync.imageFilePath()), effect) << "the uploaded content stays";
    EXPECT_FALSE(h.ctx.monitor().saveBin());
}

TEST_F(SyncDevice, MissingUploadAcknowledgementStopsTheUpload)
{
    EmulatorFaults faults;
    faults.dropAck = 3;
    SyncTimings timings = FastTimings();
    // The acknowledgement wait is cut to 300 ms so that the dropped acknowledgement fails the
    // upload quickly.
    timings.uploadAckLimitMs = 300;
    Start(faults, timings);
    SyncHarness& h = *h_;
    ASSERT_TRUE(WriteFile(h.sync.imageFilePath(), Bytes(6913, 0x11)));
    QSignalSpy failed(&h.sync, &SyncSession::uploadFailed);

    h.sync.ScheduleUpload();
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 10000);
    ASSERT_EQ(h.dialogs.shown.size(), 1u);
    EXPECT_EQ(h.dialogs.shown[0].caption, "OK");
    EXPECT_EQ(h.dialogs.shown[0].text, "Load error!Please Connect again!");
    EXPECT_EQ(Received({0x05, 0x2F, 0x01}).size(), 3u) << "nothing is retried";
    EXPECT_TRUE(Received(kImageRequest).empty());
    // The upload is over: the menu can start it again.
    EXPECT_FALSE(h.ctx.locks().busy());
    EXPECT_FALSE(h.ctx.locks().locked());
    EXPECT_FALSE(h.sync.progress().visible);
    EXPECT_FALSE(h.banner.state().visible);
}

TEST_F(SyncDevice, AnUploadThatFailsLeavesWindowAndExitSaveWithTheLoadedFile)
{
    struct Case
    {
        const char* what;
        EmulatorFaults faults;
        const char* ending; // the signal that ends the upload
    };
    EmulatorFaults unacknowledged, differing, stopping;
    unacknowledged.dropAck = 3;
    differing.mismatchReadBack = true;
    stopping.corruptChecksum = 218 + 50; // block 49 of the read-back never arrives whole
    const Case cases[] = {{"upload block not acknowledged", unacknowledged, "failed"},
                          {"read-back differs", differing, "verified"},
                          {"read-back stops", stopping, "stalled"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SyncTimings timings = FastTimings();
        timings.uploadAckLimitMs = 300;
        Start(c.faults, timings);
        SyncHarness& h = *h_;
        // An all-zero image is loaded and recalled first, so the working block holds old settings
        // that differ from the effect file.
        const Bytes before(8192, 0);
        ASSERT_TRUE(WriteFile(h.sync.imageFilePath(), before));
        ASSERT_TRUE(h.ctx.image().LoadImage().ok());
        ASSERT_TRUE(h.ctx.image().RecallSlot(0).ok());
        TempFolder elsewhere;
        const QString chosen = elsewhere.path() + "/Live.VELTRA";
        const Bytes effect = TestFlash();
        ASSERT_TRUE(WriteFile(chosen, effect));
        QSignalSpy failed(&h.sync, &SyncSession::uploadFailed);
        QSignalSpy verified(&h.sync, &SyncSession::verificationFinished);
        QSignalSpy stalled(&h.sync, &SyncSession::transferStalled);
        // The scripted dialogs return the chosen path and then answer Yes to the load question.
        h.dialogs.texts = {chosen};
        h.dialogs.answers = {Dialogs::Answer::Yes};
        EffectFileController files(h.ctx, h.sync, PresetWindowHooks{});

        files.LoadEffectFile();
        QTRY_COMPARE_WITH_TIMEOUT(failed.count() + verified.count() + stalled.count(), 1, 30000);
        // Names which of the three signals arrived, so each case must end in the one it expects.
        EXPECT_EQ(failed.count()     ? "failed"
                  : verified.count() ? "verified"
                                     : "stalled",
                  std::string(c.ending));
        // No case may end in a successful verification.
        EXPECT_FALSE(verified.count() == 1 && verified[0][0].toBool());
        ASSERT_EQ(ReadFile(h.sync.imageFilePath()), effect) << "the file was taken";
        // The window is told to show the values of the file it now holds...
        const auto memory = h.ctx.image().memory();
        EXPECT_EQ(Bytes(memory.begin(), memory.begin() + 768), Slice(effect, 0, 768));
        EXPECT_GE(h.refreshCalls, 1);
        // ...and the exit save writes them back unchanged instead of the old settings.
        ASSERT_TRUE(h.ctx.image().SaveWorkingBlock().ok());
        EXPECT_EQ(ReadFile(h.sync.imageFilePath()), effect);
        // The harness is reset before the emulator, and the next case's Start creates both again.
        h_.reset();
        emulator_.reset();
    }
}

TEST_F(SyncDevice, TransferThatStopsEndsWithAMessageAndLeavesTheDataAsItWas)
{
    struct Case
    {
        const char* what;
        int corruptFrame; // a block lost on the way: the amplifier waits for its acknowledgement
        bool menuRead;
    };
    // The corrupted frame falls inside the working-block transfer in the first case and inside the
    // image read in the second.
    const Case cases[] = {{"working-block retrieval", 20, false}, {"image read", 200, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmulatorFaults faults;
        faults.corruptChecksum = c.corruptFrame;
        Start(faults);
        SyncHarness& h = *h_;
        const QString path = h.sync.imageFilePath();
        const Bytes fileBefore(8000, 0xAA);
        ASSERT_TRUE(WriteFile(path, fileBefore));
        // Byte 100 is set to 0x5C so that a restored image can be told apart from one overwritten
        // by the flash, whose byte 100 is (100 × 13 + 1) % 253 = 36.
        h.ctx.image().SetByte(100, 0x5C);
        const auto memory = h.ctx.image().memory();
        const Bytes memoryBefore(memory.begin(), memory.end());
        QSignalSpy stalled(&h.sync, &SyncSession::transferStalled);
        QSignalSpy working(&h.sync, &SyncSession::workingBlockRetrieved);
        // The same start is used for the stalled attempt and for the retry.
        const auto start = [&] {
            if (c.menuRead) {
                h.sync.MenuRead();
            } else {
                h.ctx.locks().begin();
                h.sync.RequestWorkingBlockRetrieval();
            }
        };

        start();
        QTRY_COMPARE_WITH_TIMEOUT(stalled.count(), 1, 15000);
        // A menu read shows its question first, so the stall message is the second dialog there.
        ASSERT_EQ(h.dialogs.shown.size(), c.menuRead ? 2u : 1u); // after the menu's question
        EXPECT_EQ(h.dialogs.shown.back().caption, "VELTRAMKII-PC and Device Sync");
        EXPECT_EQ(h.dialogs.shown.back().text, sync_text::kTransferStalled);
        EXPECT_FALSE(h.ctx.locks().busy());
        EXPECT_FALSE(h.ctx.locks().locked());
        EXPECT_FALSE(h.sync.progress().visible);
        EXPECT_FALSE(h.ctx.monitor().saveBin());
        EXPECT_EQ(ReadFile(path), fileBefore);
        const auto after = h.ctx.image().memory();
        EXPECT_EQ(Bytes(after.begin(), after.end()), memoryBefore);
        EXPECT_EQ(h.refreshCalls, 0);
        EXPECT_EQ(h.endCalls, 0);

        // Started again, it completes.
        start();
        QTRY_COMPARE_WITH_TIMEOUT(working.count(), 1, 30000);
        EXPECT_EQ(stalled.count(), 1);
        EXPECT_FALSE(h.ctx.locks().busy());
        // After the retry, byte 100 holds the flash's 36 instead of 0x5C.
        EXPECT_EQ(h.ctx.image().memory()[100], flash_[100]);
        if (c.menuRead) {
            EXPECT_EQ(Slice(ReadFile(path), 0, 6944), Slice(flash_, 0, 6944));
        }
        h_.reset();
        emulator_.reset();
    }
}

TEST_F(SyncDevice, RetrievalKeepsTheWindowsChannelSelection)
{
    Start();
    SyncHarness& h = *h_;
    ASSERT_NE(flash_[8], 1) << "the amplifier's copy says: not linked";
    // The window asks for both channels, while the amplifier's copy of the flash does not.
    StoreSelection(h.ctx.image(), ChannelSelection::Both);
    h.ctx.locks().begin();
    QSignalSpy working(&h.sync, &SyncSession::workingBlockRetrieved);

    h.sync.RequestWorkingBlockRetrieval();
    QTRY_COMPARE_WITH_TIMEOUT(working.count(), 1, 10000);
    EXPECT_EQ(SelectionFromImage(h.ctx.image()), ChannelSelection::Both);
    // The link value follows the window's Both selection, not the amplifier's byte.
    EXPECT_EQ(h.ctx.image().parameters().system.link, 1);
    EXPECT_EQ(h.ctx.image().parameters().system.masterVolume, 40) << "the rest is the amplifier's";
}

TEST_F(SyncDevice, OutOfOrderWorkingBlockEndsTheProgram)
{
    EmulatorFaults faults;
    faults.outOfOrderBlock = 4;
    Start(faults);
    SyncHarness& h = *h_;
    h.ctx.locks().begin();

    h.sync.RequestWorkingBlockRetrieval();
    QTRY_COMPARE_WITH_TIMEOUT(h.endCalls, 1, 10000);
    ASSERT_EQ(h.dialogs.shown.size(), 1u);
    EXPECT_EQ(h.dialogs.shown[0].caption, "Warning");
    EXPECT_EQ(h.dialogs.shown[0].text, sync_text::kOutOfOrder);
    // Only blocks 0 to 3 were acknowledged before the out-of-order block stopped the transfer.
    EXPECT_EQ(Received(kWorkingAck).size(), 4u) << "blocks 0..3 acknowledged";
    EXPECT_EQ(h.refreshCalls, 0);
    // Byte 100 keeps its initial 0 because the aborted retrieval copies nothing.
    EXPECT_EQ(h.ctx.image().memory()[100], 0) << "nothing copied into the working block";
}

TEST_F(SyncDevice, MenuReadDuringAWorkingBlockRetrievalTakesItsPlace)
{
    EmulatorFaults faults;
    faults.replyDelayMs = 10; // long enough to ask while working blocks still come
    Start(faults);
    SyncHarness& h = *h_;
    h.ctx.locks().begin();
    QSignalSpy image(&h.sync, &SyncSession::imageRetrieved);
    QSignalSpy working(&h.sync, &SyncSession::workingBlockRetrieved);

    h.sync.RequestWorkingBlockRetrieval();
    QTRY_VERIFY_WITH_TIMEOUT(Received(kWorkingAck).size() >= 10, 10000);
    h.sync.MenuRead();
    QTRY_COMPARE_WITH_TIMEOUT(image.count(), 1, 60000);
    const int before = working.count(); // 0 unless the first retrieval was quicker
    QTRY_COMPARE_WITH_TIMEOUT(working.count(), before + 1, 60000);

    EXPECT_EQ(h.endCalls, 0) << "the read is no out-of-order block";
    EXPECT_TRUE(h.dialogs.shown.empty() || h.dialogs.shown[0].caption != "Warning");
    EXPECT_EQ(Slice(ReadFile(h.sync.imageFilePath()), 0, 6944), Slice(flash_, 0, 6944));
    // The retrieval that ends the read starts over from block 0 and completes.
    const int lastRequest = [&] {
        const auto all = emulator_->state().receivedPayloads();
        for (int i = int(all.size()) - 1; i >= 0; --i)
            if (all[std::size_t(i)] == kWorkingRequest)
                return i;
        return -1;
    }();
    // That request must come after the image request, so it belongs to the retrieval after the
    // read and not the one the read replaced.
    ASSERT_GT(lastRequest, IndexOf(kImageRequest));
    int acks = 0;
    // Counts the working acknowledgements after that request: all 129 blocks of a full retrieval.
    for (int i = lastRequest; (i = IndexOf(kWorkingAck, i + 1)) >= 0;)
        ++acks;
    EXPECT_EQ(acks, 129);
    EXPECT_FALSE(h.ctx.locks().busy());
    const auto memory = h.ctx.image().memory();
    // Bytes 11 to 767 of the image must equal the flash.
    EXPECT_TRUE(std::equal(memory.begin() + 11, memory.begin() + 768, flash_.begin() + 11));
}

} // namespace
} // namespace veltra::test
