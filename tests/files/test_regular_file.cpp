// Only regular files are read or appended to: a FIFO is refused without the
// open waiting on it, a link is followed for reading but never for appending,
// and a size limit is said to be one.
#include "files/RegularFile.h"
#include "support/SpecialFiles.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace veltra::files;

namespace {

// The temporary stream is closed at the end of the statement, so the file is complete before the
// next step reads it.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Reads every byte unchanged, and gives an empty string when the file cannot be opened.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(RegularFile, ReadsOnlyRegularFilesWithoutWaitingOnAFifo)
{
    TempFolder dir;
    WriteText(dir.file("data"), "abc");
    // The link points at data and the FIFO has no writer, so both a followed link and a refused
    // special file are covered.
    ASSERT_TRUE(MakeLink(dir.file("data"), dir.file("link")));
    ASSERT_TRUE(MakeFifo(dir.file("fifo")));
    const struct
    {
        std::string path;
        FileStatus status;
        std::string bytes;
    } cases[] = {
        {dir.file("data"), FileStatus::Ok, "abc"},
        {dir.file("link"), FileStatus::Ok, "abc"}, // links are followed for reading
        {dir.file("missing"), FileStatus::Missing, ""},
        {dir.file("missing/inner"), FileStatus::Missing, ""},
        {dir.path().toStdString(), FileStatus::NotRegular, ""},
        {dir.file("fifo"), FileStatus::NotRegular, ""},
        {"/dev/null", FileStatus::NotRegular, ""},
    };
    // Made before the loop, so it spans every read, the FIFO one included.
    HangGuard guard;
    for (const auto& c : cases) {
        // The limit of 100 bytes is far above every case here, so only the kind of file decides
        // the status.
        const FileContent read = ReadRegularFile(c.path, 100);
        EXPECT_EQ(read.status, c.status) << c.path;
        EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), c.bytes) << c.path;
        // Every refused read must name its path in the error text.
        if (!read.ok()) {
            EXPECT_NE(read.error.find(c.path), std::string::npos) << read.error;
        }
    }
}

TEST(RegularFile, SizeLimitCountsTheBytesReallyThere)
{
    TempFolder dir;
    WriteText(dir.file("ten"), "0123456789");
    // The limit is inclusive: ten bytes pass a limit of 10 but fail a limit of 9, and a failed
    // read returns no bytes.
    EXPECT_EQ(ReadRegularFile(dir.file("ten"), 10).status, FileStatus::Ok);
    const FileContent over = ReadRegularFile(dir.file("ten"), 9);
    EXPECT_EQ(over.status, FileStatus::TooLarge);
    EXPECT_TRUE(over.bytes.empty());
    EXPECT_NE(over.error.find("too large"), std::string::npos);

    // Files under /proc report a size of 0 and still have content.
    const FileContent status = ReadRegularFile("/proc/self/status", 1 << 20);
    ASSERT_EQ(status.status, FileStatus::Ok);
    EXPECT_EQ(std::string(status.bytes.begin(), status.bytes.begin() + 5), "Name:");
    // The file claims size 0, so a limit of 5 can only fail if the bytes actually read are counted
    // rather than the size reported.
    EXPECT_EQ(ReadRegularFile("/proc/self/status", 5).status, FileStatus::TooLarge);
}

TEST(RegularFile, AppendsToARegularFileButNeverThroughALink)
{
    TempFolder dir;
    const std::string log = dir.file("log.txt");
    {
        // Each block closes its file when file goes out of scope, so the second open must append
        // after "a" rather than truncate it.
        OpenedFile file = OpenForAppending(log);
        ASSERT_TRUE(file.ok()) << file.error;
        ASSERT_EQ(::write(file.fd.get(), "a", 1), 1);
    }
    {
        OpenedFile file = OpenForAppending(log);
        ASSERT_TRUE(file.ok()) << file.error;
        ASSERT_EQ(::write(file.fd.get(), "b", 1), 1);
    }
    EXPECT_EQ(ReadText(log), "ab");

    // victim is reached only through the planted link; appending must refuse that link and leave
    // "keep" untouched.
    const std::string victim = dir.file("victim");
    WriteText(victim, "keep");
    ASSERT_TRUE(MakeLink(victim, dir.file("planted")));
    ASSERT_TRUE(MakeLink(dir.file("nowhere"), dir.file("dangling")));
    ASSERT_TRUE(MakeFifo(dir.file("fifo")));
    HangGuard guard;
    // Each of these must be refused as NotRegular with no descriptor: a link to a file, a link to
    // nothing, and a FIFO.
    for (const char* name : {"planted", "dangling", "fifo"}) {
        const OpenedFile refused = OpenForAppending(dir.file(name));
        EXPECT_EQ(refused.status, FileStatus::NotRegular) << name;
        EXPECT_FALSE(refused.fd.valid());
    }
    EXPECT_EQ(ReadText(victim), "keep");
    EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere")))
        << "a dangling link must not create its target";
    // A folder gives Failed rather than NotRegular, unlike the links and the FIFO above.
    EXPECT_EQ(OpenForAppending(dir.path().toStdString()).status, FileStatus::Failed)
        << "a folder cannot be opened for writing";
}
