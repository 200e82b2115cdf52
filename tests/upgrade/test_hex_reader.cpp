// The HEX line reader and firmware image loading.
#include "HexText.h"
#include "support/TempFolder.h"
#include "upgrade/FirmwareImage.h"
#include "upgrade/HexLineReader.h"
#include "upgrade/UpgradeTexts.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace veltra::upgrade;
using Kind = HexLine::Kind;

namespace {

// One readHexLine case: the line and the base going in, then the expected kind, address, bytes and
// base coming out.
struct LineCase
{
    const char* name;
    std::string line;
    std::uint32_t baseIn;
    Kind kind;
    std::uint32_t address;
    std::vector<std::uint8_t> bytes;
    std::uint32_t baseOut;
};

} // namespace

// Data lines accept lower-case digits, but the end record is recognised only in exactly upper-case
// form with nothing after it. A linear record takes only its low byte as the upper 16 address
// bits: 0x0801 gives 0x10000 and 0xFF02 gives 0x20000. Record types 2, 3 and 5 are skipped, with
// the base passed through. A bad digit or a missing pair reads as a checksum failure.
TEST(HexLineReader, ReadsEachKindOfLine)
{
    const std::vector<LineCase> cases = {
        {"data", ":0400000001020304F2", 0, Kind::Data, 0, {1, 2, 3, 4}, 0},
        {"lower-case digits", ":02c00000aabbd9", 0, Kind::Data, 0xC000, {0xAA, 0xBB}, 0},
        {"data under a base", dataRecord(0x0010, {7}), 0x10000, Kind::Data, 0x10010, {7}, 0x10000},
        {"address 8000..FFFF is unsigned",
         dataRecord(0xFFFE, {1, 2}),
         0x10000,
         Kind::Data,
         0x1FFFE,
         {1, 2},
         0x10000},
        {"type 1 with data is data", hexRecord(1, 0x0100, {9}), 0, Kind::Data, 0x100, {9}, 0},
        {"end record", ":00000001FF", 0x10000, Kind::End, 0, {}, 0x10000},
        {"lower-case end record is not the end", ":00000001ff", 0, Kind::Nothing, 0, {}, 0},
        {"end record with a trailing blank", ":00000001FF ", 0, Kind::Nothing, 0, {}, 0},
        {"0800 gives base 0", linearRecord(0x0800), 0x30000, Kind::Nothing, 0, {}, 0},
        {"0801 gives 0x10000", linearRecord(0x0801), 0, Kind::Nothing, 0, {}, 0x10000},
        {"upper byte of the base ignored", linearRecord(0xFF02), 0, Kind::Nothing, 0, {}, 0x20000},
        {"type 2 skipped", hexRecord(2, 0, {0x10, 0x00}), 0x10000, Kind::Nothing, 0, {}, 0x10000},
        {"type 3 skipped", hexRecord(3, 0, {0, 0, 0, 0}), 0, Kind::Nothing, 0, {}, 0},
        {"type 5 skipped", hexRecord(5, 0, {0x08, 0, 0x41, 0x01}), 0, Kind::Nothing, 0, {}, 0},
        {"short line reads as zeros", ":00", 0, Kind::Nothing, 0, {}, 0},
        {"blank line", "", 0, Kind::NotHex, 0, {}, 0},
        {"no colon", "0400000001020304F2", 0, Kind::NotHex, 0, {}, 0},
        {"wrong checksum", ":0400000001020304F3", 0, Kind::BadChecksum, 0, {}, 0},
        {"data pair missing", ":0400000001020304", 0, Kind::BadChecksum, 0, {}, 0},
        {"not a hex digit", ":0400000001020G04F2", 0, Kind::BadChecksum, 0, {}, 0},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The base goes in and comes back out, so a caller threads it from line to line. Only
        // linear records change it.
        const HexLine read = readHexLine(c.line, c.baseIn);
        EXPECT_EQ(read.kind, c.kind);
        EXPECT_EQ(read.base, c.baseOut);
        // Address and bytes are compared only for data lines.
        if (c.kind == Kind::Data) {
            EXPECT_EQ(read.address, c.address);
            EXPECT_EQ(read.bytes, c.bytes);
        }
    }
}

// The number is printed in upper-case hex with no padding, followed by two spaces and "Bytes".
TEST(HexLineReader, ByteStatusIsUpperCaseWithoutLeadingZeros)
{
    EXPECT_EQ(hexByteStatus(0), "0  Bytes");
    EXPECT_EQ(hexByteStatus(0x4abc), "4ABC  Bytes");
    EXPECT_EQ(hexByteStatus(0x10000), "10000  Bytes");
}

// An end record on the first line stops the load, so the later data at 0x4000 is never stored. The
// image stays at full size, all zeros, with nextAddress 0.
TEST(FirmwareImage, FirstLineEndRecordLoadsAnEmptyImage)
{
    const FirmwareLoad load = loadFirmwareImage(":00000001FF\n" + dataRecord(0x4000, {1}) + "\n");
    EXPECT_TRUE(load.accepted());
    EXPECT_EQ(load.scan.outcome, HexScan::Outcome::EndRecord);
    EXPECT_EQ(load.image.nextAddress, 0u);
    EXPECT_EQ(load.image.bytes, std::vector<std::uint8_t>(kFirmwareImageSize, 0));
}

// CRLF endings are accepted. Base 0x0800 gives 0, so 0xC000 lands at 0xC000; base 0x0801 puts
// address 0 at 0x10000. nextAddress is one past the highest byte (0x10001), while the status shows
// the highest byte itself (0x10000).
TEST(FirmwareImage, StoresUnderLinearBasesAndStopsBeforeLinesAfterTheEnd)
{
    const std::string text = linearRecord(0x0800) + "\r\n" + dataRecord(0xC000, {0x11, 0x22}) +
                             "\r\n" + linearRecord(0x0801) + "\r\n" + dataRecord(0x0000, {0x33}) +
                             "\r\n" + ":00000001FF\r\n\r\n";
    const FirmwareLoad load = loadFirmwareImage(text);
    ASSERT_TRUE(load.accepted());
    EXPECT_EQ(load.image.bytes[0xC000], 0x11);
    EXPECT_EQ(load.image.bytes[0xC001], 0x22);
    EXPECT_EQ(load.image.bytes[0x10000], 0x33);
    EXPECT_EQ(load.image.nextAddress, 0x10001u);
    EXPECT_EQ(load.scan.status, "10000  Bytes");
}

// nextAddress is the maximum over all records: 0x5000 + 2 = 0x5002, even though the last data
// record ends at 0x4002. Reaching the end of the text without an end record is still accepted.
TEST(FirmwareImage, ImageEndsAfterItsHighestDataByteInAnyRecordOrder)
{
    const FirmwareLoad load =
        loadFirmwareImage(dataRecord(0x5000, {1, 2}) + "\n" + dataRecord(0x4000, {3, 4, 5}) + "\n" +
                          hexRecord(5, 0, {0, 0, 0, 0}) + "\n");
    ASSERT_TRUE(load.accepted());
    EXPECT_EQ(load.scan.outcome, HexScan::Outcome::EndOfText);
    EXPECT_EQ(load.image.nextAddress, 0x5002u) << "not cut short at the last record";
    EXPECT_EQ(load.image.bytes[0x5001], 2);
}

TEST(FirmwareImage, RejectedLineKeepsEarlierLinesAndSaysWhere)
{
    struct Case
    {
        std::string badLine;
        HexScan::Outcome outcome;
        const char* status;
    };
    const std::vector<Case> cases = {
        {":0400000001020304F3", HexScan::Outcome::BadChecksum, text::kHexChecksum},
        {"", HexScan::Outcome::NotHex, text::kHexNotIntel},
        {";0400000001020304F2", HexScan::Outcome::NotHex, text::kHexNotIntel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const FirmwareLoad load =
            loadFirmwareImage(dataRecord(0x4000, {0xA1}) + "\n" + dataRecord(0x4001, {0xA2}) +
                              "\n" + c.badLine + "\n" + dataRecord(0x4002, {3}));
        EXPECT_FALSE(load.accepted());
        EXPECT_EQ(load.scan.outcome, c.outcome);
        EXPECT_EQ(load.scan.line, 3u);
        EXPECT_EQ(load.scan.status, c.status);
        EXPECT_EQ(load.image.bytes[0x4001], 0xA2);
        EXPECT_EQ(load.image.bytes[0x4002], 0);
    }
}

// Before the loop, fits is checked: its one byte at 0x0D3F is the image's last byte.
TEST(FirmwareImage, DataPastTheImageEndRejectsTheFile)
{
    // 0x0804 puts address 0 at 0x40000; the image ends at 0x40D3F.
    const std::string fits = linearRecord(0x0804) + "\n" + dataRecord(0x0D3F, {0x5A}) + "\n";
    const FirmwareLoad ok = loadFirmwareImage(fits);
    ASSERT_TRUE(ok.accepted());
    EXPECT_EQ(ok.image.bytes.back(), 0x5A);
    EXPECT_EQ(ok.image.bytes.size(), kFirmwareImageSize);

    // One byte past the end is enough to reject the file: two bytes from 0x0D3F, one byte at
    // 0x0D40, or far out at 0xFFFF. The image keeps its fixed size rather than growing.
    for (const std::string& bad :
         {dataRecord(0x0D3F, {1, 2}), dataRecord(0x0D40, {1}), dataRecord(0xFFFF, {1})}) {
        const FirmwareLoad load = loadFirmwareImage(fits + bad + "\n");
        EXPECT_FALSE(load.accepted());
        EXPECT_EQ(load.scan.outcome, HexScan::Outcome::OutOfRange);
        EXPECT_EQ(load.scan.line, 3u);
        EXPECT_EQ(load.scan.status, text::kHexAddressOutOfRange);
        EXPECT_EQ(load.image.bytes.size(), kFirmwareImageSize);
    }
}

// The four refusals and the accepted load depend on the path's state, so each step changes the
// same file before loading it again.
TEST(FirmwareImage, LoadsFromFileAndRefusesAFileThatIsMissingEmptyOrUnreadable)
{
    TempFolder folder;
    const std::string path = folder.file(kFirmwareHexFile);

    const FirmwareLoad missing = loadFirmwareImageFile(path);
    EXPECT_FALSE(missing.accepted());
    EXPECT_EQ(missing.scan.outcome, HexScan::Outcome::Missing);
    EXPECT_EQ(missing.scan.status, text::kHexMissing);
    EXPECT_FALSE(std::filesystem::exists(path)) << "no empty firmware file is made up";

    // This creates a zero-length file, which reads as Empty rather than Missing.
    std::ofstream(path).close();
    const FirmwareLoad empty = loadFirmwareImageFile(path);
    EXPECT_FALSE(empty.accepted());
    EXPECT_EQ(empty.scan.outcome, HexScan::Outcome::Empty);
    EXPECT_EQ(empty.scan.status, text::kHexFileEmpty);

    std::ofstream(path) << linearRecord(0x0800) << "\n"
                        << dataRecord(0x4000, {9, 8, 7}) << "\n:00000001FF\n";
    const FirmwareLoad load = loadFirmwareImageFile(path);
    ASSERT_TRUE(load.accepted());
    EXPECT_EQ(load.image.nextAddress, 0x4003u);
    EXPECT_EQ(load.image.bytes[0x4002], 7);

    // A folder passed as the file is Unreadable, not Missing.
    const FirmwareLoad folderAsFile = loadFirmwareImageFile(folder.path().toStdString());
    EXPECT_FALSE(folderAsFile.accepted());
    EXPECT_EQ(folderAsFile.scan.outcome, HexScan::Outcome::Unreadable);
    EXPECT_EQ(folderAsFile.scan.status, text::kHexUnreadable);
}
