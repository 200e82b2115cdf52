// Block payloads, block counts and download plans (what may be sent at all).
#include "HexText.h"
#include "protocol/ControlFrame.h"
#include "support/TempFolder.h"
#include "upgrade/BlockPayloads.h"
#include "upgrade/DownloadPlan.h"
#include "upgrade/FirmwareImage.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace veltra::upgrade;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Copies the fixed-size payload into a vector so it compares directly with expected bytes.
Bytes bytesOf(const BlockPayload& p)
{
    return Bytes(p.begin(), p.end());
}

Block blockOf(const Bytes& bytes)
{
    // Starts all zero and copies the given bytes to the front.
    Block b{};
    std::copy(bytes.begin(), bytes.end(), b.begin());
    return b;
}

// A HEX text whose data runs from 0x4000 for `length` bytes (under base 0800).
std::string hexImage(std::size_t length, bool withEnd = true)
{
    // Each record's data is countingBytes started at its offset plus one, so the whole image reads
    // 1, 2, 3 and so on from 0x4000, just as countingBytes(length) does.
    std::string text = linearRecord(0x0800) + "\n";
    for (std::size_t at = 0; at < length; at += 16) {
        const std::size_t n = std::min<std::size_t>(16, length - at);
        text +=
            dataRecord(std::uint16_t(0x4000 + at), countingBytes(n, std::uint8_t(at + 1))) + "\n";
    }
    // With withEnd false the end record is left off, so further records can be appended.
    return withEnd ? text + ":00000001FF\n" : text;
}

} // namespace

TEST(BlockPayloads, FirmwareBlockLayout)
{
    const Bytes data = countingBytes(32, 0x80);
    // Trace of firmwareBlockPayload(4, 7, 3, …): total 4 and sequence 7 as four little-endian
    // bytes each. The start is 0x08004000 + 3 × 32 = 0x08004060, the end that plus 31 =
    // 0x0800407F, and then come the 32 data bytes.
    Bytes expected = {0x05, 0xA0, 0x01, 0x04, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00,
                      0x00, 0x60, 0x40, 0x00, 0x08, 0x7F, 0x40, 0x00, 0x08};
    expected.insert(expected.end(), data.begin(), data.end());
    EXPECT_EQ(bytesOf(firmwareBlockPayload(4, 7, 3, blockOf(data))), expected);

    // Multi-byte fields are little-endian over all four bytes.
    const Bytes big = bytesOf(firmwareBlockPayload(0x01020304, 0x0A0B0C0D, 5000, Block{}));
    // Block 5000 starts at 0x08004000 + 5000 × 32 = 0x0802B100 and ends at 0x0802B11F, which is
    // what the bytes from offset 11 hold.
    EXPECT_EQ(Bytes(big.begin() + 3, big.begin() + 19),
              (Bytes{0x04, 0x03, 0x02, 0x01, 0x0D, 0x0C, 0x0B, 0x0A, 0x00, 0xB1, 0x02, 0x08, 0x1F,
                     0xB1, 0x02, 0x08}));
}

TEST(BlockPayloads, BlockFillsOneReportWithTheToolsSequenceByte)
{
    const BlockPayload p = firmwareBlockPayload(1, 1, 0, Block{});
    // Framing the 51-byte payload with sequence byte 0x01 gives 57 bytes. The test pins the first
    // four bytes and the closing one.
    const Bytes frame = veltra::EncodeFrame(p.data(), p.size(), veltra::kTypeToAmplifier, 0x01);
    ASSERT_EQ(frame.size(), 57u);
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 4), (Bytes{0xFA, 0xA2, 0x01, 0x33}));
    EXPECT_EQ(frame.back(), 0xF5);
}

TEST(BlockPayloads, DatabaseBlockAndReadRequest)
{
    const Bytes data = countingBytes(32);
    // Database trace: total 197 (C5), sequence 9, start 5 × 32 = 160 (A0) and end 191 (BF). No
    // 0x08004000 offset is added.
    Bytes expected = {0x05, 0x2F, 0x01, 0xC5, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00,
                      0x00, 0xA0, 0x00, 0x00, 0x00, 0xBF, 0x00, 0x00, 0x00};
    expected.insert(expected.end(), data.begin(), data.end());
    EXPECT_EQ(bytesOf(databaseBlockPayload(197, 9, 5, blockOf(data))), expected);

    const auto request = readRequestPayload();
    EXPECT_EQ(Bytes(request.begin(), request.end()),
              (Bytes{0x05, 0xA0, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x02, 0x08}));
}

TEST(BlockPayloads, BlockCountRoundsUpAndIsZeroForNoImage)
{
    const std::vector<std::pair<std::int64_t, std::size_t>> cases = {
        {100, 4}, {96, 3}, {48, 2}, {1, 1}, {32, 1}, {33, 2}, {0, 0}, {-16384, 0}};
    for (const auto& [length, blocks] : cases)
        EXPECT_EQ(blockCount(length), blocks) << length;
}

TEST(DownloadPlan, HexImageIsCutFrom0x4000WithZeroPadding)
{
    for (const auto& [length, blocks] :
         std::vector<std::pair<std::size_t, std::size_t>>{{100, 4}, {96, 3}, {48, 2}}) {
        SCOPED_TRACE(length);
        // Padding check: 100 bytes take four blocks, so the last 28 of the 128 cut bytes must be
        // zero.
        const DownloadPlan plan = planHexDownload(loadFirmwareImage(hexImage(length)));
        ASSERT_FALSE(plan.refused());
        ASSERT_EQ(plan.blocks.size(), blocks);
        const Bytes expected = countingBytes(length);
        Bytes cut;
        for (const Block& b : plan.blocks)
            cut.insert(cut.end(), b.begin(), b.end());
        EXPECT_EQ(Bytes(cut.begin(), cut.begin() + std::ptrdiff_t(length)), expected);
        EXPECT_EQ(Bytes(cut.begin() + std::ptrdiff_t(length), cut.end()),
                  Bytes(cut.size() - length, 0));
    }
}

TEST(DownloadPlan, ImagesWithNothingFrom0x4000OnAreRefused)
{
    // A download of nothing would report success and leave the amplifier in its boot loader.
    for (const std::string& hex :
         {std::string(":00000001FF\n"), dataRecord(0x0100, {1, 2}), dataRecord(0x3FFE, {1, 2})}) {
        SCOPED_TRACE(hex);
        const DownloadPlan plan = planHexDownload(loadFirmwareImage(hex));
        ASSERT_TRUE(plan.refused());
        EXPECT_TRUE(plan.blocks.empty());
        EXPECT_EQ(plan.refusal->text, text::kHexNothingToProgram);
    }
    // One byte at 0x4000 is enough for one padded block.
    const DownloadPlan oneByte = planHexDownload(loadFirmwareImage(dataRecord(0x4000, {1})));
    EXPECT_FALSE(oneByte.refused());
    EXPECT_EQ(oneByte.blocks.size(), 1u);
}

TEST(DownloadPlan, RejectedHexFileProgramsNothing)
{
    const FirmwareLoad load =
        loadFirmwareImage(hexImage(64, false) + dataRecord(0x4040, {1}) + "\n" + ":0100000000FE\n");
    ASSERT_FALSE(load.accepted());
    const DownloadPlan plan = planHexDownload(load);
    EXPECT_TRUE(plan.refused());
    EXPECT_TRUE(plan.blocks.empty());
    EXPECT_EQ(plan.refusal->text, text::kHexChecksum);
}

TEST(DownloadPlan, HexImageOver5001BlocksIsRefused)
{
    FirmwareLoad load;
    load.scan.outcome = HexScan::Outcome::EndRecord;
    // A load set up by hand: nextAddress 0x4000 + 5001 × 32 needs exactly 5001 blocks and is
    // planned; one byte more needs 5002 and is refused.
    load.image.nextAddress = 0x4000 + 5001 * 32;
    EXPECT_EQ(planHexDownload(load).blocks.size(), 5001u);

    load.image.nextAddress += 1;
    const DownloadPlan plan = planHexDownload(load);
    ASSERT_TRUE(plan.refused());
    EXPECT_TRUE(plan.blocks.empty());
    EXPECT_EQ(plan.refusal->text, text::kHexTooManyBlocks);
}

TEST(DownloadPlan, BinaryFileSizeRules)
{
    EXPECT_EQ(planBinaryDownload(Bytes(100, 0xEE)).blocks.size(), 4u);
    // 160032 bytes is 5001 × 32 and is planned. One byte more needs 5002 blocks and is refused for
    // the count, while 165537 bytes gets the size refusal instead.
    EXPECT_EQ(planBinaryDownload(Bytes(160032, 1)).blocks.size(), 5001u);

    const DownloadPlan tooManyBlocks = planBinaryDownload(Bytes(160033, 1));
    ASSERT_TRUE(tooManyBlocks.refused());
    EXPECT_EQ(tooManyBlocks.refusal->text, text::kBinTooManyBlocks);

    const DownloadPlan tooLarge = planBinaryDownload(Bytes(165537, 1));
    ASSERT_TRUE(tooLarge.refused());
    EXPECT_EQ(tooLarge.refusal->text, text::kBinTooLarge);
    EXPECT_TRUE(tooLarge.blocks.empty());
}

TEST(DownloadPlan, BinaryFileFromDisk)
{
    TempFolder folder;
    const std::string path = folder.file(kFirmwareBinFile);
    // A missing file is not refused: it yields no blocks and leaves an empty file behind.
    const DownloadPlan missing = planBinaryDownloadFile(path);
    EXPECT_FALSE(missing.refused());
    EXPECT_TRUE(missing.blocks.empty());
    EXPECT_EQ(std::filesystem::file_size(path), 0u) << "a missing file is created empty";

    const Bytes content = countingBytes(40);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()), std::streamsize(content.size()));
    const DownloadPlan plan = planBinaryDownloadFile(path);
    ASSERT_EQ(plan.blocks.size(), 2u);
    // 40 counting bytes from 1: block 1 holds bytes 32 to 39, so its index 7 is the last one,
    // value 40, and index 8 is padding.
    EXPECT_EQ(plan.blocks[1][7], 40);
    EXPECT_EQ(plan.blocks[1][8], 0);

    std::ofstream(path, std::ios::binary) << std::string(165537, 'x');
    EXPECT_EQ(planBinaryDownloadFile(path).refusal->text, text::kBinTooLarge);
}

TEST(DownloadPlan, DatabaseIsAlways198BlocksOfTheFirst6297Bytes)
{
    // Compares every byte of all blocks with the file's first dataBytes bytes, expecting zeros
    // after them.
    const auto check = [](const Bytes& file, std::size_t dataBytes) {
        const std::vector<Block> blocks = databaseBlocks(file);
        ASSERT_EQ(blocks.size(), kDatabaseFrames);
        for (std::size_t i = 0; i < blocks.size() * kBlockBytes; ++i) {
            const std::uint8_t expected = i < dataBytes ? file[i] : 0;
            ASSERT_EQ(blocks[i / kBlockBytes][i % kBlockBytes], expected) << i;
        }
    };
    check(Bytes(8000, 0xAA), 6297); // block 196 ends with 7 zeros, block 197 all zeros
    check(countingBytes(1000), 1000);
    // An empty file still gives the full block count, all zeros.
    check({}, 0);

    TempFolder folder;
    // A missing database file is not refused either: it is created empty and still planned at the
    // full block count.
    const DownloadPlan missing = planDatabaseDownloadFile(folder.file(kDatabaseFile));
    EXPECT_FALSE(missing.refused());
    EXPECT_EQ(missing.blocks.size(), kDatabaseFrames);
    EXPECT_EQ(std::filesystem::file_size(folder.file(kDatabaseFile)), 0u);
}
