// The tool's files when something else stands in their place: a FIFO is
// refused at once (the window never waits on it), and a HEX file too large to
// be a firmware says so instead of "cannot read".
#include "support/SpecialFiles.h"
#include "support/TempFolder.h"
#include "upgrade/DownloadPlan.h"
#include "upgrade/FileBytes.h"
#include "upgrade/FirmwareImage.h"
#include "upgrade/HexConversion.h"
#include "upgrade/UpgradeTexts.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace veltra::upgrade;
namespace fs = std::filesystem;

TEST(ToolInputs, FifosInPlaceOfTheToolsFilesAreRefusedWithoutWaiting)
{
    TempFolder folder;
    for (const char* name : {kFirmwareHexFile, kFirmwareBinFile, kDatabaseFile, kReadBackFile})
        ASSERT_TRUE(MakeFifo(folder.file(name)));
    HangGuard guard;

    const FirmwareLoad hex = loadFirmwareImageFile(folder.file(kFirmwareHexFile));
    EXPECT_EQ(hex.scan.outcome, HexScan::Outcome::Unreadable);
    EXPECT_EQ(hex.scan.status, text::kHexUnreadable);

    const DownloadPlan bin = planBinaryDownloadFile(folder.file(kFirmwareBinFile));
    ASSERT_TRUE(bin.refused());
    EXPECT_EQ(bin.refusal->text, text::kBinUnreadable);

    const DownloadPlan database = planDatabaseDownloadFile(folder.file(kDatabaseFile));
    ASSERT_TRUE(database.refused());
    EXPECT_EQ(database.refusal->text, text::kDatabaseUnreadable);

    HexConversion conversion;
    const auto chosen = conversion.choose(folder.file(kFirmwareHexFile));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->text, text::kHexUnreadable);

    std::string error;
    const std::uint8_t bytes[] = {1, 2, 3};
    EXPECT_FALSE(patchFileBytes(folder.file(kReadBackFile), 0, bytes, &error));
    EXPECT_NE(error.find("Not a regular file"), std::string::npos) << error;

    for (const char* name : {kFirmwareHexFile, kFirmwareBinFile, kDatabaseFile, kReadBackFile})
        EXPECT_EQ(fs::status(folder.file(name)).type(), fs::file_type::fifo) << name;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path().toStdString()),
                            fs::directory_iterator()),
              4)
        << "no temporary file left behind";
}

TEST(ToolInputs, AHexFileAboveTheLimitIsCalledTooLarge)
{
    TempFolder folder;
    const std::string path = folder.file(kFirmwareHexFile);
    {
        std::ofstream(path) << ":00000001FF\n";
    }
    fs::resize_file(path, kMaxHexFile + 1); // sparse: cheap to make, read as zeros

    const FirmwareLoad load = loadFirmwareImageFile(path);
    EXPECT_EQ(load.scan.outcome, HexScan::Outcome::Unreadable);
    EXPECT_EQ(load.scan.status, text::kHexTooLarge);

    HexConversion conversion;
    const auto chosen = conversion.choose(path);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->text, text::kHexTooLarge);
    EXPECT_FALSE(conversion.hasInput());

    fs::resize_file(path, kMaxHexFile); // at the limit it is read (and ends at its end record)
    EXPECT_TRUE(loadFirmwareImageFile(path).accepted());
}
