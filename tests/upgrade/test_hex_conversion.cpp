// HEX-to-binary conversion into a file that is never shortened and never half written.
#include "HexText.h"
#include "support/TempFolder.h"
#include "upgrade/HexConversion.h"
#include "upgrade/UpgradeTexts.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace veltra::upgrade;
using Bytes = std::vector<std::uint8_t>;
using Outcome = ConversionResult::Outcome;

namespace {

// The temporary stream is closed at the end of the statement, so the whole text is on disk before
// the conversion reads it.
void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

// Binary mode writes every byte unchanged, so a 0x0A is not translated on the way out.
void writeBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// istreambuf_iterator skips no whitespace, so every byte comes back; a file that cannot be opened
// reads as an empty vector.
Bytes readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Each test gets a fresh folder. folder must stay declared before hex and out, because their
// initialisers call folder.file().
class HexConversionTest : public ::testing::Test
{
protected:
    TempFolder folder;
    std::string hex = folder.file("in.hex");
    std::string out = folder.file("out.bin");
    HexConversion conversion;
};

} // namespace

// Records at 0x0002 (two bytes) and 0x0010 (one byte) only patch those places in the 64 bytes of
// 0xEE. The callback gets each data record's last address: 0x0002 + 2 - 1 = 3, then 0x10. The
// status shows that highest address, 0x10, in hex.
TEST_F(HexConversionTest, WritesEachByteAtItsAddressAndKeepsLongerContent)
{
    writeText(hex, dataRecord(0x0002, {0xA1, 0xA2}) + "\n" + dataRecord(0x0010, {0xB1}) + "\n" +
                       ":00000001FF\n\n");
    writeBytes(out, Bytes(64, 0xEE));
    // choose() returns a message only when it refuses the file, so an empty optional means the
    // input is taken.
    ASSERT_FALSE(conversion.choose(hex).has_value());

    std::vector<std::uint32_t> seen;
    const ConversionResult result =
        conversion.convert(out, [&](std::uint32_t last) { seen.push_back(last); });
    EXPECT_EQ(result.outcome, Outcome::Converted);
    EXPECT_EQ(result.message.text, text::kConvertDone);
    EXPECT_EQ(result.message.caption, text::kConvertCaption);
    EXPECT_TRUE(result.beep);
    EXPECT_EQ(result.scan.status, "10  Bytes");
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{3, 0x10}));

    Bytes expected(64, 0xEE);
    expected[2] = 0xA1;
    expected[3] = 0xA2;
    expected[0x10] = 0xB1;
    EXPECT_EQ(readBytes(out), expected);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path().toStdString()),
                            std::filesystem::directory_iterator{}),
              2);
}

// Base 0x0801 puts record address 1 at 0x10001, so the 3-byte output grows to 0x10002 bytes. The
// first three bytes are kept, the gap from 3 to 0x10000 is zeros, and 0x42 comes last.
TEST_F(HexConversionTest, ExtendsWithZerosUnderALinearBase)
{
    writeText(hex, linearRecord(0x0801) + "\n" + dataRecord(0x0001, {0x42}) + "\n");
    writeBytes(out, {1, 2, 3});
    conversion.choose(hex);
    ASSERT_EQ(conversion.convert(out).outcome, Outcome::Converted);
    const Bytes written = readBytes(out);
    ASSERT_EQ(written.size(), 0x10002u);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 3), (Bytes{1, 2, 3}));
    EXPECT_EQ(std::count(written.begin() + 3, written.end() - 1, 0), 0x10001 - 3);
    EXPECT_EQ(written.back(), 0x42);
}

// The second line is rejected for its checksum, as the assertions require, and it is counted from
// 1. Nothing is written, so {9, 9} stays as it was.
TEST_F(HexConversionTest, RejectedFileLeavesTheOutputUntouched)
{
    writeText(hex, dataRecord(0x0000, {0x11}) + "\n:0100010022DD\n");
    writeBytes(out, {9, 9});
    conversion.choose(hex);
    const ConversionResult result = conversion.convert(out);
    EXPECT_EQ(result.outcome, Outcome::Rejected);
    EXPECT_EQ(result.scan.line, 2u);
    EXPECT_EQ(result.scan.status, text::kHexChecksum);
    EXPECT_EQ(result.message.text, text::kHexChecksum);
    EXPECT_EQ(readBytes(out), (Bytes{9, 9}));

    // Missing output is not created either.
    writeText(hex, "garbage\n");
    conversion.choose(hex);
    const std::string fresh = folder.file("fresh.bin");
    EXPECT_EQ(conversion.convert(fresh).scan.status, text::kHexNotIntel);
    EXPECT_FALSE(std::filesystem::exists(fresh));
}

// The order matters here. With nothing chosen, convert reports NoInput and creates no file. A
// missing HEX file is refused and leaves no input. A successful conversion uses the choice up, so
// the second convert is NoInput again.
TEST_F(HexConversionTest, NeedsAChosenFileAndUsesItUp)
{
    EXPECT_EQ(conversion.checkReady()->text, text::kConvertNoInput);
    EXPECT_EQ(conversion.convert(out).outcome, Outcome::NoInput);
    EXPECT_FALSE(std::filesystem::exists(out));

    EXPECT_TRUE(conversion.choose(folder.file("missing.hex")).has_value());
    EXPECT_FALSE(conversion.hasInput());

    writeText(hex, dataRecord(0, {1}) + "\n");
    conversion.choose(hex);
    EXPECT_FALSE(conversion.checkReady().has_value());
    EXPECT_EQ(HexConversion::cancelledMessage().text, text::kConvertCancelled);
    EXPECT_TRUE(conversion.hasInput()); // a cancelled save dialog keeps the choice
    EXPECT_EQ(conversion.convert(out).outcome, Outcome::Converted);
    EXPECT_EQ(conversion.convert(out).outcome, Outcome::NoInput);
}

// A parent folder that does not exist makes the write fail, and the result carries both the fixed
// message and a non-empty error text.
TEST_F(HexConversionTest, UnwritableOutputIsReported)
{
    writeText(hex, dataRecord(0, {1}) + "\n");
    conversion.choose(hex);
    const ConversionResult result = conversion.convert(folder.file("no/such/folder/out.bin"));
    EXPECT_EQ(result.outcome, Outcome::WriteFailed);
    EXPECT_EQ(result.message.text, text::kConvertWriteFailed);
    EXPECT_FALSE(result.error.empty());
}
