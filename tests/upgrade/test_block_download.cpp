// The block download state machine: firmware repeats and failures, the empty image, and the
// effect database's unlimited repeats.
#include "upgrade/BlockDownload.h"
#include "upgrade/UpgradeTexts.h"

#include <gtest/gtest.h>

using namespace veltra::upgrade;
using Action = DownloadStep::Action;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The replies fed back to the download: last byte FF means a written block and FC a failed one for
// firmware, while 00 asks the database download to repeat. The binary download ignores 05 2F 00,
// and the database one ignores FC.
const Bytes kWritten = {0x05, 0x2F, 0xFF};
const Bytes kFailed = {0x05, 0x2F, 0xFC};
const Bytes kRepeat = {0x05, 0x2F, 0x00};

// Fills every byte of block i with i, so a payload's first data byte names the block it carries
// and decode can check it against the address.
std::vector<Block> numberedBlocks(std::size_t n)
{
    std::vector<Block> blocks(n);
    for (std::size_t i = 0; i < n; ++i)
        blocks[i].fill(std::uint8_t(i));
    return blocks;
}

// Reads four bytes starting at at as a little-endian 32-bit number.
std::uint32_t le32(const Bytes& p, std::size_t at)
{
    return std::uint32_t(p[at]) | std::uint32_t(p[at + 1]) << 8 | std::uint32_t(p[at + 2]) << 16 |
           std::uint32_t(p[at + 3]) << 24;
}

// One sent payload as decode reads it: the total field, the sequence number, and the block index
// worked out from the start address.
struct Frame
{
    std::uint32_t total, sequence, block;
};

// What a sent payload says, with the block index taken from its start address.
Frame decode(const Bytes& p, std::uint32_t origin)
{
    // 51 bytes in all: total at 3, sequence at 7, start address at 11, end address at 15, then the
    // 32 data bytes from 19.
    EXPECT_EQ(p.size(), 51u);
    EXPECT_EQ(le32(p, 15), le32(p, 11) + 31);
    // Blocks are 32 bytes apart: with origin 0x08004000, a start of 0x080040A0 gives block 5.
    const std::uint32_t block = (le32(p, 11) - origin) / 32;
    EXPECT_EQ(p[19], std::uint8_t(block)) << "data of another block";
    return {le32(p, 3), le32(p, 7), block};
}

} // namespace

TEST(BlockDownload, RepeatedBlockGetsNewSequenceNumbersAndDownloadCompletes)
{
    BlockDownload download(DownloadKind::HexFirmware, numberedBlocks(8));
    std::vector<Frame> frames;
    DownloadStep step = download.start();
    int failuresLeft = 2;
    while (step.action == Action::Send) {
        frames.push_back(decode(step.payload, 0x08004000));
        // The post-decrement lets only the first two sends of block 5 fail; the third is answered
        // as written.
        const bool failIt = frames.back().block == 5 && failuresLeft-- > 0;
        step = download.onReply(failIt ? kFailed : kWritten);
    }
    // Each failure resends block 5, so eight blocks take ten frames. The sequence counts frames
    // from 1, while the total stays the block count.
    const std::vector<std::uint32_t> expectedBlocks = {0, 1, 2, 3, 4, 5, 5, 5, 6, 7};
    ASSERT_EQ(frames.size(), expectedBlocks.size());
    for (std::size_t k = 0; k < frames.size(); ++k) {
        EXPECT_EQ(frames[k].block, expectedBlocks[k]);
        EXPECT_EQ(frames[k].sequence, k + 1);
        EXPECT_EQ(frames[k].total, 8u);
    }
    ASSERT_EQ(step.action, Action::Finish);
    EXPECT_TRUE(step.succeeded);
    EXPECT_EQ(step.status, std::string(text::kHexSucceeded));
    EXPECT_FALSE(step.message.has_value());
    EXPECT_TRUE(step.hideProgress);
    EXPECT_TRUE(step.sendRestart);
    EXPECT_TRUE(step.endProgram);
    EXPECT_TRUE(download.finished());
    // Once finished, another written reply changes nothing and only asks to wait.
    EXPECT_EQ(download.onReply(kWritten).action, Action::Wait);
}

TEST(BlockDownload, FourthFailureInARowEndsWithoutRestart)
{
    // Both firmware kinds share the limit of three repeats per block.
    for (DownloadKind kind : {DownloadKind::HexFirmware, DownloadKind::BinaryFirmware}) {
        BlockDownload download(kind, numberedBlocks(3));
        download.start();
        // Three failures then success resets the count for the next block.
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(download.onReply(kFailed).action, Action::Send);
        ASSERT_EQ(download.onReply(kWritten).action, Action::Send);
        for (int k = 0; k < 3; ++k) {
            const DownloadStep again = download.onReply(kFailed);
            ASSERT_EQ(again.action, Action::Send);
            EXPECT_EQ(decode(again.payload, 0x08004000).block, 1u);
        }
        // The fourth failure in a row on block 1 sends nothing more.
        const DownloadStep fourth = download.onReply(kFailed);
        ASSERT_EQ(fourth.action, Action::Finish);
        EXPECT_FALSE(fourth.succeeded);
        EXPECT_EQ(fourth.message->text, kind == DownloadKind::HexFirmware ? text::kHexThreeErrors
                                                                          : text::kBinThreeErrors);
        EXPECT_EQ(fourth.message->caption, "OK");
        EXPECT_FALSE(fourth.sendRestart);
        EXPECT_TRUE(fourth.endProgram);
        // 1 first frame, 3 repeats of block 0, 1 frame of block 1 and 3 repeats of it make 8.
        EXPECT_EQ(download.framesSent(), 8u);
    }
}

TEST(BlockDownload, TimeoutAndForeignReplies)
{
    BlockDownload download(DownloadKind::BinaryFirmware, numberedBlocks(2));
    // Binary firmware waits up to 50 seconds for each block answer.
    EXPECT_EQ(download.replyTimeoutMs(), 50000);
    download.start();
    // Replies that are not block answers neither advance nor restart anything.
    for (const Bytes& other : {Bytes{0xFF}, Bytes{0x05, 0x2F}, Bytes{0x05, 0x0B, 0xFF},
                               Bytes{0x05, 0x2F, 0x00}, Bytes{}})
        EXPECT_EQ(download.onReply(other).action, Action::Wait);
    // Only the frame from start went out; no foreign reply caused a resend.
    EXPECT_EQ(download.framesSent(), 1u);

    const DownloadStep timeout = download.onTimeout();
    ASSERT_EQ(timeout.action, Action::Finish);
    EXPECT_EQ(timeout.message->text, text::kBinTimeout);
    EXPECT_TRUE(timeout.endProgram);
    EXPECT_FALSE(timeout.sendRestart);
}

TEST(BlockDownload, EmptyImageSendsNothingAndStaysOpen)
{
    const std::vector<std::pair<DownloadKind, const char*>> cases = {
        {DownloadKind::HexFirmware, text::kHexEmpty},
        {DownloadKind::BinaryFirmware, text::kBinEmpty}};
    for (const auto& [kind, message] : cases) {
        // An empty block list makes start finish at once, with no payload. Unlike the failure
        // cases, it leaves the program running.
        BlockDownload download(kind, {});
        const DownloadStep step = download.start();
        ASSERT_EQ(step.action, Action::Finish);
        EXPECT_TRUE(step.payload.empty());
        EXPECT_EQ(step.message->text, message);
        EXPECT_EQ(step.message->caption, "OK");
        EXPECT_TRUE(step.hideProgress);
        EXPECT_FALSE(step.endProgram);
        EXPECT_FALSE(step.sendRestart);
        EXPECT_EQ(download.framesSent(), 0u);
    }
}

TEST(BlockDownload, ProgressFollowsTheAnsweredBlock)
{
    BlockDownload download(DownloadKind::HexFirmware, numberedBlocks(4));
    download.start();
    // Progress is the answered block's index over the block count: block 0 gives 0, a failure on
    // block 1 gives 25, its later success 25 again, and block 2 gives 50.
    EXPECT_DOUBLE_EQ(*download.onReply(kWritten).progress, 0.0);
    EXPECT_DOUBLE_EQ(*download.onReply(kFailed).progress, 25.0);
    EXPECT_DOUBLE_EQ(*download.onReply(kWritten).progress, 25.0);
    EXPECT_DOUBLE_EQ(*download.onReply(kWritten).progress, 50.0);
}

TEST(DatabaseDownload, RepeatsWithoutLimitAndFinishesAfterBlock197)
{
    std::vector<Block> blocks = numberedBlocks(198);
    BlockDownload download(DownloadKind::Database, blocks);
    // The database waits only one second per answer.
    EXPECT_EQ(download.replyTimeoutMs(), 1000);
    std::vector<Frame> frames;
    DownloadStep step = download.start();
    int repeatsLeft = 2;
    while (step.action == Action::Send) {
        frames.push_back(decode(step.payload, 0));
        const bool repeat = frames.back().block == 5 && repeatsLeft-- > 0;
        step = download.onReply(repeat ? kRepeat : kWritten);
    }
    // 198 blocks plus two repeats of block 5 make 200 frames. From frame index 8 on, each frame
    // carries the block two below its index, so frame 8 carries block 6.
    ASSERT_EQ(frames.size(), 200u);
    for (std::size_t k = 0; k < frames.size(); ++k) {
        EXPECT_EQ(frames[k].sequence, k + 1);
        // The total field holds 197 for a 198-block database, whereas the firmware frames carry
        // the block count itself.
        EXPECT_EQ(frames[k].total, 197u);
        EXPECT_EQ(frames[k].block, k < 6 ? k : k < 8 ? 5 : k - 2);
    }
    ASSERT_EQ(step.action, Action::Finish);
    EXPECT_TRUE(step.succeeded);
    EXPECT_EQ(step.message->text, text::kDatabaseDone);
    // Success leaves a status that is present but empty, shows the done message, and neither ends
    // the program nor sends a restart.
    EXPECT_EQ(step.status, std::string());
    EXPECT_TRUE(step.hideProgress);
    EXPECT_DOUBLE_EQ(*step.progress, 100.0);
    EXPECT_FALSE(step.endProgram);
    EXPECT_FALSE(step.sendRestart);

    // Many refusals of one block are fine; 05 2F FC means nothing here.
    BlockDownload stubborn(DownloadKind::Database, blocks);
    stubborn.start();
    EXPECT_DOUBLE_EQ(*stubborn.onReply(kRepeat).progress, 0.0); // block 0: not below 0
    for (int k = 0; k < 50; ++k)
        ASSERT_EQ(stubborn.onReply(kRepeat).action, Action::Send);
    // FC is foreign to the database: nothing is sent and the download stays on block 0.
    EXPECT_EQ(stubborn.onReply(kFailed).action, Action::Wait);
    EXPECT_EQ(stubborn.currentBlock(), 0u);
}

TEST(DatabaseDownload, TimeoutAbandonsButKeepsTheToolOpen)
{
    BlockDownload download(DownloadKind::Database, numberedBlocks(198));
    download.start();
    download.onReply(kWritten);
    // A timeout after block 0 was written abandons the download but keeps the progress shown.
    const DownloadStep step = download.onTimeout();
    ASSERT_EQ(step.action, Action::Finish);
    EXPECT_FALSE(step.succeeded);
    EXPECT_EQ(step.message->text, text::kDatabaseTimeout);
    EXPECT_FALSE(step.endProgram);
    EXPECT_FALSE(step.hideProgress);
    EXPECT_FALSE(step.status.has_value());
    // A second timeout after finishing is ignored.
    EXPECT_EQ(download.onTimeout().action, Action::Wait);
}
