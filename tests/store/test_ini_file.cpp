/*
 * Tests reading and writing single keys of an INI settings file, each test in its own temporary
 * folder. Reads ignore case, trim spaces and quotes, and return empty for anything missing, too
 * large or not a regular file. Writes replace a key in place or append it, keep the file's
 * line-break style, and on failure return a FileResult with a message and leave the file as it
 * was.
 */
#include "StoreFixture.h"
#include "store/IniFile.h"
#include "support/SpecialFiles.h"

#include <gtest/gtest.h>

using namespace veltra;

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    TempFolder folder;
    // Built from folder, which is declared above it and so is constructed first.
    std::string ini = folder.file("Main.ini");
};

// A key is found only inside its own section: User0 under [Other] is not seen under
// [ModeDescription].
TEST_F(IniFileTest, MissingFileSectionOrKeyReadsEmpty)
{
    EXPECT_EQ(ReadIniValue(ini, "ModeDescription", "User0"), "");
    WriteText(ini, "[Other]\r\nUser0=x\r\n[ModeDescription]\r\nUser1=y\r\n");
    EXPECT_EQ(ReadIniValue(ini, "Missing", "User1"), "");
    EXPECT_EQ(ReadIniValue(ini, "ModeDescription", "User0"), "");
    EXPECT_EQ(ReadIniValue(ini, "ModeDescription", "User1"), "y");
}

TEST_F(IniFileTest, WriteIntoAMissingFileCreatesTheSectionAndKey)
{
    ASSERT_TRUE(WriteIniValue(ini, "ModeDescription", "User4", "User-5"));
    EXPECT_EQ(ReadText(ini), "[ModeDescription]\r\nUser4=User-5\r\n");
    EXPECT_EQ(ReadIniValue(ini, "ModeDescription", "User4"), "User-5");
}

// The lookup ignores case, and a ';' line is skipped. Spaces around key and value are dropped, as
// is a pair of enclosing quotes, along with the space inside them.
TEST_F(IniFileTest, ReadsAFileWrittenByTheWindowsProfileFunctions)
{
    WriteText(ini, "; defaults\r\n[ModeDescription]\r\nUser0=User-1\r\nUser5 = Corvane-6 \r\n"
                   "User6=\"Quoted \"\r\n\r\n[Other]\r\nUser0=no\r\n");
    EXPECT_EQ(ReadIniValue(ini, "ModeDescription", "User0"), "User-1");
    EXPECT_EQ(ReadIniValue(ini, "modedescription", "user5"), "Corvane-6");
    EXPECT_EQ(ReadIniValue(ini, "ModeDescription", "User6"), "Quoted");
    EXPECT_EQ(ReadIniValue(ini, "Other", "User0"), "no");
}

// An existing key is rewritten in place, spelled as the caller gave it ("user0"). A new key goes
// after its section's last entry, before the blank line, and an unknown section is appended at the
// end.
TEST_F(IniFileTest, WriteReplacesOrAddsWithinItsSectionAndKeepsTheRest)
{
    WriteText(ini,
              "[ModeDescription]\r\nUser0=old\r\nUser1=keep\r\n\r\n[Other]\r\nUser0=other\r\n");
    ASSERT_TRUE(WriteIniValue(ini, "ModeDescription", "user0", "new"));
    ASSERT_TRUE(WriteIniValue(ini, "ModeDescription", "User2", "added"));
    ASSERT_TRUE(WriteIniValue(ini, "Third", "Key", "v"));
    EXPECT_EQ(ReadText(ini), "[ModeDescription]\r\nuser0=new\r\nUser1=keep\r\nUser2=added\r\n\r\n"
                             "[Other]\r\nUser0=other\r\n[Third]\r\nKey=v\r\n");
}

// Spaces are written but trimmed on read. A 200-character value is stored as 128 characters and
// read back as 127, and text after a line break is dropped. Each write replaces User3, so the file
// holds one section with one key.
TEST_F(IniFileTest, ValuesAreTrimmedAndCutToTheLimits)
{
    const std::string longValue = std::string(100, 'a') + std::string(100, 'b');
    const struct
    {
        std::string written;
        std::string stored;
        std::string read;
    } cases[] = {
        {"  Jazz  ", "  Jazz  ", "Jazz"},
        {longValue, longValue.substr(0, 128), longValue.substr(0, 127)},
        {std::string(127, 'c'), std::string(127, 'c'), std::string(127, 'c')},
        {"two\r\nlines", "two", "two"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        ASSERT_TRUE(WriteIniValue(ini, "ModeDescription", "User3", c.written));
        EXPECT_EQ(ReadText(ini), "[ModeDescription]\r\nUser3=" + c.stored + "\r\n");
        EXPECT_EQ(ReadIniValue(ini, "ModeDescription", "User3"), c.read);
    }
}

// New lines use LF, and the last line, which had no break, receives one.
TEST_F(IniFileTest, LineFeedFilesKeepTheirLineBreaks)
{
    WriteText(ini, "[ModeDescription]\nUser0=a");
    ASSERT_TRUE(WriteIniValue(ini, "ModeDescription", "User1", "b"));
    EXPECT_EQ(ReadText(ini), "[ModeDescription]\nUser0=a\nUser1=b\n");
}

// A missing parent folder makes the write fail without creating it. A read-only file makes it fail
// with a message, keep its old value and leave no other entry in the folder.
TEST_F(IniFileTest, FailedWritesAreReportedAndLeaveTheFile)
{
    EXPECT_FALSE(WriteIniValue(folder.file("gone/Main.ini"), "S", "K", "v"));
    EXPECT_FALSE(std::filesystem::exists(folder.file("gone")));

    WriteText(ini, "[S]\r\nK=old\r\n");
    MakeReadOnly(ini);
    const FileResult r = WriteIniValue(ini, "S", "K", "new");
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error().empty());
    EXPECT_EQ(ReadIniValue(ini, "S", "K"), "old");
    EXPECT_EQ(FolderEntries(folder.path().toStdString()), std::vector<std::string>{"Main.ini"});
}

// Neither call treats the FIFO as a file, and it is still a FIFO afterwards.
TEST_F(IniFileTest, AFifoNamedLikeTheFileIsNeitherReadNorReplaced)
{
    ASSERT_TRUE(MakeFifo(ini));
    HangGuard guard;
    EXPECT_EQ(ReadIniValue(ini, "ModeDescription", "User0"), "");
    const FileResult written = WriteIniValue(ini, "ModeDescription", "User0", "x");
    EXPECT_FALSE(written);
    EXPECT_NE(written.error().find("Not a regular file"), std::string::npos) << written.error();
    EXPECT_EQ(std::filesystem::status(ini).type(), std::filesystem::file_type::fifo);
}

// A settings file is a few lines: one of more than a mebibyte is not read
// whole, reads as empty with the reason, and is not rewritten.
TEST_F(IniFileTest, AFileOverAMebibyteIsNeitherReadNorRewritten)
{
    const std::string head = "[ModeDescription]\r\nUser0=Big\r\n";
    // The two sizes straddle the limit: exactly 1 MiB reads and writes normally. One byte more
    // reads as empty with "File too large: " and the path, and the failed write leaves the size
    // unchanged.
    for (const std::size_t size : {std::size_t(1024 * 1024), std::size_t(1024 * 1024 + 1)}) {
        SCOPED_TRACE(size);
        const std::string text = head + std::string(size - head.size(), ';');
        WriteText(ini, text);
        const bool fits = size <= 1024 * 1024;
        std::string problem;
        EXPECT_EQ(ReadIniValue(ini, "ModeDescription", "User0", &problem), fits ? "Big" : "");
        EXPECT_EQ(problem, fits ? "" : "File too large: " + ini);
        const FileResult written = WriteIniValue(ini, "ModeDescription", "User1", "x");
        EXPECT_EQ(written.ok(), fits) << (written.ok() ? "" : written.error());
        if (!fits) {
            EXPECT_EQ(std::filesystem::file_size(ini), size);
        }
    }
}

} // namespace
