// The block handling of the synchronisation fed with log lines directly (no
// amplifier): reading blocks by character position, the working block and the
// image file they fill, the out-of-order stop, file failures, the banner
// animation and demonstration mode.
#include "session/BlockCapture.h"
#include "session/BlockLine.h"
#include "session/SyncTexts.h"
#include "test_sync_harness.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace veltra::test {
namespace {

TEST(SyncBlockLine, ReadsCommandIndexAndDataByCharacterPosition)
{
    // PatternBlock fills the block with a pattern that depends on its argument, so blocks with
    // different numbers hold different data.
    const auto data = PatternBlock(3);
    const std::string image = BlockLogLine(0x00, 0xD8, data);
    // The parser reads fields at fixed character positions, so this pins the layout it relies on:
    // two bracketed hexadecimal fields, then the payload bytes as "XX " groups.
    ASSERT_EQ(image.substr(0, 19), "(11)->(2A)05 2F 00 ");

    // The byte 0xD8 given as the index comes back as 216.
    auto block = ParseBlockLine(image, kImageBlockCommand);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->index, 216);
    EXPECT_EQ(block->data, data);
    // The third payload byte separates image lines from working-block lines, so each command
    // rejects the other's lines.
    EXPECT_FALSE(ParseBlockLine(image, kWorkingBlockCommand));
    EXPECT_TRUE(ParseBlockLine(BlockLogLine(0x02, 7, data), kWorkingBlockCommand));

    // Our own 11-byte request is exactly 43 characters long and never a block.
    const std::string request = "(05)->(A2)05 2F 00 00 00 00 00 00 1B 00 00 ";
    ASSERT_EQ(request.size(), 43u);
    // Length is the boundary: the 43-character request is rejected, and one more character makes
    // the same text parse, so only lines longer than 43 characters are candidates.
    EXPECT_FALSE(ParseBlockLine(request, kImageBlockCommand));
    EXPECT_TRUE(ParseBlockLine(request + "X", kImageBlockCommand));

    // A type of one hexadecimal digit shifts the payload off its positions.
    std::string shifted = image;
    // Dropping the character at position 7 shortens the type field by one, so every later byte
    // sits one position early.
    shifted.erase(7, 1);
    EXPECT_FALSE(ParseBlockLine(shifted, kImageBlockCommand));

    // A short frame: the missing data bytes read as 0.
    MonitorRecord shortRecord;
    // The record declares only 12 bytes. The parser must treat block bytes that lie beyond them as
    // zeros instead of reading stale payload.
    shortRecord.type = 0x2A;
    shortRecord.length = 12;
    // The fifth byte, 0x04, is the block index and the data starts at the sixth, as the
    // expectations below confirm.
    const std::uint8_t head[] = {0x05, 0x2F, 0x02, 0x00, 0x04, 0xAB, 0xCD};
    std::copy(std::begin(head), std::end(head), shortRecord.payload.begin());
    block = ParseBlockLine(LogLine(shortRecord), kWorkingBlockCommand);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->index, 4);
    EXPECT_EQ(block->data[0], 0xAB);
    EXPECT_EQ(block->data[1], 0xCD);
    EXPECT_EQ(block->data[7], 0);
    EXPECT_EQ(block->data[31], 0);
}

// BlockCapture collects blocks in memory over an existing file and writes the file only on Commit.
TEST(SyncBlockCapture, OverlaysTheFileAndReplacesItOnlyOnCommit)
{
    TempFolder folder;
    const QString path = folder.path() + "/SST25VF04.bin";
    // A 100-byte file of 0xAA is the background that the blocks overlay.
    ASSERT_TRUE(WriteFile(path, Bytes(100, 0xAA)));

    BlockCapture capture;
    capture.Begin(path.toStdString());
    const auto block = PatternBlock(1);
    capture.Write(32, block);
    capture.Write(96, block); // grows the file past its end
    EXPECT_EQ(ReadFile(path), Bytes(100, 0xAA)) << "nothing is written before the commit";

    Bytes content;
    // The block at 96 ends at 96 + 32 = 128, so the committed content is 128 bytes; every byte
    // that neither block covers keeps 0xAA.
    ASSERT_TRUE(capture.Commit(content).ok());
    Bytes expected(128, 0xAA);
    std::copy(block.begin(), block.end(), expected.begin() + 32);
    std::copy(block.begin(), block.end(), expected.begin() + 96);
    EXPECT_EQ(content, expected);
    EXPECT_EQ(ReadFile(path), expected);
    // A commit ends the capture, so Begin can be called again below.
    EXPECT_FALSE(capture.active());

    // A read-only file is refused and stays as it was.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    capture.Begin(path.toStdString());
    capture.Write(0, PatternBlock(9));
    // Commit reports the failure through its status instead of writing part of the file.
    EXPECT_FALSE(capture.Commit(content).ok());
    EXPECT_EQ(ReadFile(path), expected);
}

// Drives SyncSession through a harness with no amplifier; blocks are injected as log lines.
class SyncOffline : public ::testing::Test
{
protected:
    // Starts a working-block retrieval the way a preset recall does.
    void StartWorkingRetrieval()
    {
        h.sync.RequestWorkingBlockRetrieval();
        // The retrieval starts from the event loop, not inside the call, so the test waits for it;
        // the progress bar must then be shown at 0 with 128 as its end.
        QTRY_VERIFY_WITH_TIMEOUT(h.sync.workingRetrievalActive(), 2000);
        ASSERT_EQ(h.sync.progress(), (SyncSession::ProgressState{true, 0, 128}));
    }
    SyncHarness h;
};

TEST_F(SyncOffline, WorkingBlocksFillTheWorkingBlockUpToBlock128)
{
    // Both busy and locked are set first, so the end of the test can show that the last block
    // releases both.
    h.ctx.locks().begin();
    h.ctx.locks().lockAll();
    StartWorkingRetrieval();
    QSignalSpy done(&h.sync, &SyncSession::workingBlockRetrieved);

    Bytes expected(WorkingBlockRetrieval::kCopyBytes);
    // Blocks 0 to 128 inclusive make 129 blocks; only block 128 may end the retrieval.
    for (int b = 0; b <= 128; ++b) {
        auto data = PatternBlock(b);
        if (b == 0)
            data[9] = 90; // master volume above its limit
        if (b == 23)      // limiter records of the working slot within their recall limits
            std::fill(data.begin() + 4, data.begin() + 28, 0);
        // The copy stops at kCopyBytes: block 128 starts at byte 4096, so only its first byte is
        // expected in the image.
        for (int j = 0; j < 32 && b * 32 + j < int(expected.size()); ++j)
            expected[std::size_t(b * 32 + j)] = data[std::size_t(j)];
        const bool ended =
            h.sync.workingRetrieval().HandleBlock(BlockLogLine(0x02, std::uint8_t(b), data));
        EXPECT_EQ(ended, b == 128) << b;
        if (b == 127) {
            EXPECT_EQ(h.sync.progress(), (SyncSession::ProgressState{true, 127, 128}));
        }
    }
    expected[9] = 80;              // written back by the system values
    expected[7] = expected[8] = 0; // the window's own channel selection stays
    const auto memory = h.ctx.image().memory();
    EXPECT_EQ(Bytes(memory.begin(), memory.begin() + 4097), expected);
    // Byte 4097 lies past the copy and must keep its initial 0.
    EXPECT_EQ(memory[4097], 0) << "only bytes 0..4096 are copied";
    EXPECT_EQ(done.count(), 1);
    // The window's refresh hook runs exactly once, at the end of the retrieval.
    EXPECT_EQ(h.refreshCalls, 1);
    EXPECT_FALSE(h.ctx.locks().busy());
    EXPECT_FALSE(h.ctx.locks().locked());
    EXPECT_FALSE(h.sync.workingRetrievalActive());
    EXPECT_FALSE(h.sync.progress().visible);
    EXPECT_TRUE(h.banner.state().visible);
    EXPECT_TRUE(h.dialogs.shown.empty());
}

// Blocks 0 to 3 arrive in order; the next one skips 4.
TEST_F(SyncOffline, BlockFiveWhereFourIsExpectedEndsTheProgram)
{
    StartWorkingRetrieval();
    for (int b = 0; b < 4; ++b)
        ASSERT_FALSE(h.sync.workingRetrieval().HandleBlock(
            BlockLogLine(0x02, std::uint8_t(b), PatternBlock(b))));
    // An out-of-order block also ends the retrieval, but through the warning and the end callback
    // instead of a copy.
    EXPECT_TRUE(h.sync.workingRetrieval().HandleBlock(BlockLogLine(0x02, 5, PatternBlock(5))));

    ASSERT_EQ(h.dialogs.shown.size(), 1u);
    EXPECT_EQ(h.dialogs.shown[0].caption, "Warning");
    EXPECT_EQ(h.dialogs.shown[0].text, sync_text::kOutOfOrder);
    EXPECT_EQ(h.endCalls, 1);
    EXPECT_FALSE(h.sync.workingRetrievalActive());
    // The image is still all zero because nothing is copied until the last block.
    EXPECT_EQ(h.ctx.image().memory()[0], 0) << "nothing was copied";
    EXPECT_EQ(h.refreshCalls, 0);
}

TEST_F(SyncOffline, ImageDumpStoresBlock216AndKeepsTheRestOfTheFile)
{
    // The same dump runs against a writable and a read-only file; the save result, the file and
    // the dialogs must differ only as asserted.
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only image file" : "writable image file");
        // A fresh harness per case shadows the fixture's h, so the second case does not see the
        // first case's state.
        SyncHarness h;
        const QString path = h.sync.imageFilePath();
        const Bytes before(8000, 0xAA);
        ASSERT_TRUE(WriteFile(path, before));
        if (readOnly)
            QFile::setPermissions(path, QFileDevice::ReadOwner);
        QSignalSpy retrieved(&h.sync, &SyncSession::imageRetrieved);

        h.sync.imageDump().Begin(ImageDump::Into::ImageFile);
        // Begin raises the monitor's save flag, which the end of the dump must clear again.
        EXPECT_TRUE(h.ctx.monitor().saveBin());
        // An image dump shows progress on a 0 to 100 scale instead of counting blocks.
        EXPECT_EQ(h.sync.progress(), (SyncSession::ProgressState{true, 0, 100}));

        Bytes expected = before;
        // Blocks 0 to 216 cover 217 × 32 = 6944 bytes, so bytes 6944 to 7999 of the 8000-byte file
        // must keep 0xAA.
        for (int b = 0; b <= 216; ++b) {
            const auto data = PatternBlock(b, 5);
            std::copy(data.begin(), data.end(), expected.begin() + b * 32);
            const bool ended =
                h.sync.imageDump().HandleBlock(BlockLogLine(0x00, std::uint8_t(b), data));
            ASSERT_EQ(ended, b == 216) << b;
            if (b == 215) {
                // On the 0 to 100 scale, block 215 of 0 to 216 shows 99.
                EXPECT_EQ(h.sync.progress().value, 99);
                EXPECT_EQ(ReadFile(path), before) << "the file changes only once complete";
            }
        }
        ASSERT_EQ(retrieved.count(), 1);
        // The signal argument says whether the file was saved; it is false for the read-only file.
        EXPECT_EQ(retrieved[0][0].toBool(), !readOnly);
        EXPECT_EQ(ReadFile(path), readOnly ? before : expected);
        if (readOnly) {
            ASSERT_EQ(h.dialogs.shown.size(), 1u);
            EXPECT_EQ(h.dialogs.shown[0].caption, "VELTRAMKII-PC and Device Sync");
            EXPECT_EQ(h.dialogs.shown[0].icon, Dialogs::Icon::Critical);
        } else {
            EXPECT_TRUE(h.dialogs.shown.empty());
        }
        EXPECT_FALSE(h.ctx.monitor().saveBin());
        EXPECT_FALSE(h.sync.progress().visible);
        // A finished dump requests a working-block retrieval and starts it.
        EXPECT_TRUE(h.sync.retrievalRequested());
        EXPECT_TRUE(h.sync.workingRetrievalActive());
    }
}

TEST_F(SyncOffline, DemonstrationStartSendsNothingAndLocksNothing)
{
    // The harness has no amplifier, so this load runs the demonstration start.
    h.sync.OnMainWindowLoad();
    EXPECT_TRUE(h.sync.versionRequestPending());

    QTRY_VERIFY_WITH_TIMEOUT(!h.sync.versionRequestPending(), 3000);
    // Three ticks of 200 ms with the window disabled, then enabled again.
    EXPECT_EQ(h.windowEnabled, (std::vector<bool>{false, false, false, true}));
    EXPECT_TRUE(h.lockHistory.empty());
    EXPECT_EQ(h.ctx.channel().log().count(), 0u);
    // No output report was ever sent to the link.
    EXPECT_TRUE(h.ctx.link().lastOutputReport().empty());
    EXPECT_FALSE(h.sync.progress().visible) << "no retrieval without an amplifier";
}

TEST_F(SyncOffline, DemonstrationImageDumpSaysNoAmplifierIsThereAndStartsNothing)
{
    // The read's timer is looked up by its object name, so it can be checked that no read was
    // started.
    auto* downLoad = h.sync.findChild<QTimer*>("DownLoadTimer");
    ASSERT_NE(downLoad, nullptr);
    h.dialogs.answers = {Dialogs::Answer::No};
    h.sync.MenuRead();
    ASSERT_EQ(h.dialogs.shown.size(), 1u);
    EXPECT_EQ(h.dialogs.shown[0].caption, "VELTRAMKII-PC and Device Sync");
    EXPECT_EQ(h.dialogs.shown[0].text, "Sync DSP Data from Device to Software?");
    EXPECT_EQ(h.dialogs.shown[0].buttons, Dialogs::Buttons::YesNo);
    EXPECT_FALSE(downLoad->isActive());

    h.sync.MenuRead(); // Yes
    // After Yes, the question is the second dialog and the warning the third, at index 2.
    ASSERT_EQ(h.dialogs.shown.size(), 3u);
    EXPECT_EQ(h.dialogs.shown[2].caption, "VELTRAMKII-PC and Device Sync");
    EXPECT_EQ(h.dialogs.shown[2].icon, Dialogs::Icon::Warning);
    EXPECT_EQ(h.dialogs.shown[2].text, "VELTRA was not Found!");
    // No read waits for blocks that cannot come, so no stall follows.
    EXPECT_FALSE(downLoad->isActive());
    EXPECT_FALSE(h.sync.imageDump().watching());
    EXPECT_FALSE(h.ctx.locks().busy());
    EXPECT_FALSE(h.ctx.monitor().saveBin());
    EXPECT_FALSE(h.sync.progress().visible);
    // No image file is created when there is nothing to read.
    EXPECT_FALSE(QFile::exists(h.sync.imageFilePath()));
    EXPECT_TRUE(h.ctx.link().lastOutputReport().empty());
}

TEST_F(SyncOffline, BannerAnimatesAndHidesAfterItsTicks)
{
    // Each changed emission carries the bar value as its second argument.
    QSignalSpy banner(&h.banner, &BannerAnimation::changed);
    h.banner.Show(1);
    EXPECT_TRUE(h.banner.state().visible);
    QTRY_VERIFY_WITH_TIMEOUT(!h.banner.state().visible, 4000);
    EXPECT_EQ(h.banner.state().barValue, 0);
    int highest = 0;
    // The highest bar value seen shows that the bar counted up before it hid.
    for (const auto& args : banner)
        highest = std::max(highest, args[1].toInt());
    EXPECT_GT(highest, 5) << "the bar counts up every 50 ms while shown";
    // Both timers must stop once the banner hides, so no tick runs on a hidden banner.
    EXPECT_FALSE(h.banner.findChild<QTimer*>("ProcessTimer")->isActive());
    EXPECT_FALSE(h.banner.findChild<QTimer*>("Timer2")->isActive());
}

} // namespace
} // namespace veltra::test
