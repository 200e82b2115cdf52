// Replacing a file through the FeedBack folder, and the checks a chosen effect
// file passes before it may become the image.
#include "StoreFixture.h"
#include "files/SafeFile.h"
#include "store/EffectFile.h"
#include "store/StagedReplace.h"
#include "support/EndedProcess.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

using namespace veltra;
namespace fs = std::filesystem;

namespace {

// Each test gets a data folder holding a 6912-byte target of 0x11 bytes and, outside it, an
// 8192-byte chosen file of 0x22 bytes. The FeedBack staging folder inside data is not made here,
// so each test decides whether it exists. Members are built in declaration order, so dir must come
// before every path taken from it, and data before staging and target.
class StagedReplaceTest : public ::testing::Test
{
public:
    TempFolder dir;
    std::string data = dir.file("data");
    std::string staging = data + "/FeedBack";
    std::string source = dir.file("chosen.VELTRA");
    std::string target = data + "/SST25VF04.bin";
    // Old and new contents differ in both length and byte value, so a target that is only partly
    // replaced matches neither.
    const std::vector<std::uint8_t> oldBytes = std::vector<std::uint8_t>(6912, 0x11);
    const std::vector<std::uint8_t> newBytes = std::vector<std::uint8_t>(8192, 0x22);

    // The table test calls this again after removing data, so it must rebuild everything from an
    // empty temporary folder each time.
    void SetUp() override
    {
        fs::create_directory(data);
        WriteAll(target, oldBytes);
        WriteAll(source, newBytes);
    }
};

TEST_F(StagedReplaceTest, CreatesTheMissingStagingFolderAndReplacesTheTarget)
{
    ASSERT_FALSE(fs::exists(staging));
    const FileResult r = ReplaceFileThrough(source, target, staging);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(ReadAll(target), newBytes);
    EXPECT_EQ(ReadAll(source), newBytes) << "the chosen file stays where it was";
    EXPECT_TRUE(fs::is_directory(staging));
    EXPECT_TRUE(FolderEntries(staging).empty()) << "the staged copy was moved on";
    EXPECT_EQ(FolderEntries(data).size(), 2u); // the target and FeedBack, no temporary files
}

// The chosen file lies in the staging folder itself, where a staged copy would go. It must still
// be there, unchanged, after the target takes its bytes.
TEST_F(StagedReplaceTest, AFileInsideTheStagingFolderIsCopiedNotMovedAway)
{
    fs::create_directory(staging);
    const std::string inside = staging + "/chosen.VELTRA";
    WriteAll(inside, newBytes);
    ASSERT_TRUE(ReplaceFileThrough(inside, target, staging).ok());
    EXPECT_EQ(ReadAll(target), newBytes);
    EXPECT_EQ(ReadAll(inside), newBytes);
}

// Each case spoils one thing. The replacement must then fail with a message holding the given
// words, leave the target at its old bytes and leave no staged copy behind.
TEST_F(StagedReplaceTest, RefusesWhatCannotBeReplacedAndKeepsTheTargetWhole)
{
    const struct
    {
        const char* name;
        std::function<void(StagedReplaceTest&)> arrange;
        const char* says;
    } cases[] = {
        {"staging path is a file",
         [](StagedReplaceTest& t) {
             WriteAll(t.staging, {1, 2, 3});
         },
         "Not a folder"},
        {"read-only target", [](StagedReplaceTest& t) { MakeReadOnly(t.target); }, "read-only"},
        {"read-only data folder", [](StagedReplaceTest& t) { MakeReadOnly(t.data); }, "read-only"},
        {"missing source", [](StagedReplaceTest& t) { fs::remove(t.source); }, "Cannot open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have made data read-only, which would stop remove_all from deleting
        // its entries. Rebuilding then starts every case from the same files.
        fs::permissions(data, fs::perms::owner_all);
        fs::remove_all(data);
        SetUp();
        c.arrange(*this);
        const FileResult r = ReplaceFileThrough(source, target, staging);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error().find(c.says), std::string::npos) << r.error();
        EXPECT_EQ(ReadAll(target), oldBytes);
        // Write access is given back at once, so the staging check below and the next round's
        // removal can work in the folder.
        fs::permissions(data, fs::perms::owner_all);
        // When the staging path is a plain file, or was never made, there is no folder to look in;
        // otherwise it must be empty.
        if (fs::is_directory(staging)) {
            EXPECT_TRUE(FolderEntries(staging).empty());
        }
    }
}

// FeedBack as a link to another folder: nothing there is overwritten or moved
// away, and nothing replaces the target.
TEST_F(StagedReplaceTest, AStagingFolderThatIsALinkIsRefused)
{
    // A file under the name the staged copy would take shows whether anything wrote or moved
    // through the link.
    const std::string elsewhere = dir.file("elsewhere");
    fs::create_directory(elsewhere);
    WriteAll(elsewhere + "/chosen.VELTRA", {9, 9, 9});
    fs::create_directory_symlink(elsewhere, staging);
    const FileResult r = ReplaceFileThrough(source, target, staging);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "The folder " + staging + " is a symbolic link; it is not followed.");
    EXPECT_EQ(ReadAll(target), oldBytes);
    EXPECT_EQ(ReadAll(elsewhere + "/chosen.VELTRA"), (std::vector<std::uint8_t>{9, 9, 9}));
    // The linked folder still holds just its one file, so no staged copy was left there.
    EXPECT_EQ(FolderEntries(elsewhere), std::vector<std::string>{"chosen.VELTRA"});
}

// A replacement killed half-way leaves .veltra-save-PID-N-NAME; at the next start those of
// processes that have ended go, everything else stays, a user's file named like an older
// temporary file too.
TEST(SafeFile, StaleTemporaryFilesOfEndedProcessesAreRemoved)
{
    TempFolder dir;
    // A child that has already exited and been waited on, so its pid names no running process for
    // the files below.
    const pid_t ended = veltra::test::EndedProcessId();
    const std::string mine = std::to_string(::getpid());
    const std::string gone = std::to_string(ended);
    // Kept are the name owned by this process and one owned by pid 1. Also kept are names whose
    // fields after the pid are not a number followed by a non-empty name, and names that only end
    // like a temporary file.
    const std::vector<std::string> kept = {
        "SST25VF04.bin",
        ".veltra-save-" + mine + "-0-SST25VF04.bin", // this process may be writing it
        ".veltra-save-1-0-SST25VF04.bin",            // a running process (init)
        ".veltra-save-" + gone + "-0-",              // not our naming
        ".veltra-save-" + gone + "-x-Main.ini",      // not our naming
        ".veltra-save-" + gone + "-Main.ini",        // not our naming
        "my notes.tmp-" + gone + "-1",               // the user's own
        "SST25VF04.bin.tmp-" + gone + "-3",          // the user's own
    };
    for (const std::string& name : kept)
        WriteAll(dir.file(name), {1});
    // Both stale names follow the full pattern with the ended pid; the counter need not be 0.
    const std::string stale1 = ".veltra-save-" + gone + "-3-SST25VF04.bin";
    const std::string stale2 = ".veltra-save-" + gone + "-0-Main.ini";
    WriteAll(dir.file(stale1), {1});
    WriteAll(dir.file(stale2), {1});

    const std::vector<std::string> removed = RemoveStaleTemporaryFiles(dir.path().toStdString());
    // Compared as sets because the order of removal is not relied on.
    EXPECT_EQ(std::set<std::string>(removed.begin(), removed.end()),
              (std::set<std::string>{stale1, stale2}));
    std::vector<std::string> left = FolderEntries(dir.path().toStdString());
    std::vector<std::string> expected = kept;
    std::sort(left.begin(), left.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}

// The ending must be exactly .VELTRA, in upper case, at the very end of the path. A .VELTRA folder
// name, a later .bak or an empty path does not count.
TEST(EffectFile, RecognisedOnlyByTheExactEndingOfTheName)
{
    const struct
    {
        const char* path;
        bool effect;
    } cases[] = {
        {"/home/op/Live.VELTRA", true},
        {"Live.VELTRA", true},
        {"/home/op/Live.veltra", false},
        {"/home/op/Live.Veltra", false},
        {"/home/op/Live.VELTRA.bak", false},
        {"/home/op/x.VELTRA/Live.bin", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasEffectSuffix(c.path), c.effect) << c.path;
}

// A size from 1 byte up to 512 KiB inclusive passes. One byte more, an empty file or a missing one
// is refused.
TEST(EffectFile, OnlyAFileThatFitsTheFlashCanBeAnImage)
{
    TempFolder dir;
    const struct
    {
        const char* name;
        std::size_t size;    // SIZE_MAX: no file at all
        const char* refusal; // nullptr: accepted
    } cases[] = {
        {"empty.VELTRA", 0, "empty"},
        {"one.VELTRA", 1, nullptr},
        {"flash.VELTRA", 512 * 1024, nullptr},
        {"over.VELTRA", 512 * 1024 + 1, "larger than the amplifier's flash of 512 KiB"},
        {"missing.VELTRA", SIZE_MAX, "Cannot open"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file(c.name);
        // The SIZE_MAX case writes nothing, so the check meets a file that is not there.
        if (c.size != SIZE_MAX)
            WriteAll(path, std::vector<std::uint8_t>(c.size, 0x5A));
        const FileResult r = CheckImageFile(path);
        EXPECT_EQ(r.ok(), c.refusal == nullptr) << c.name;
        if (c.refusal) {
            EXPECT_NE(r.error().find(c.refusal), std::string::npos) << r.error();
        }
    }
}

// On top of the image limits, an effect file needs at least 6912 bytes. The 0-byte case is also
// under 6912, yet its message says empty, so the empty check is met first. Every refusal also
// names the path.
TEST(EffectFile, AnEffectFileHoldsAWholeDatabase)
{
    TempFolder dir;
    const struct
    {
        std::size_t size;
        const char* refusal; // nullptr: accepted
    } cases[] = {
        {100, "The file has 100 bytes, fewer than the 6912 bytes of an effect database: "},
        {6911, "The file has 6911 bytes, fewer than the 6912 bytes of an effect database: "},
        {6912, nullptr},
        {6913, nullptr},
        {512 * 1024, nullptr},
        {512 * 1024 + 1, "larger than the amplifier's flash of 512 KiB"},
        {0, "empty"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file(std::to_string(c.size) + ".VELTRA");
        WriteAll(path, std::vector<std::uint8_t>(c.size, 0x5A));
        const FileResult r = CheckEffectFile(path);
        EXPECT_EQ(r.ok(), c.refusal == nullptr) << c.size;
        if (c.refusal) {
            EXPECT_NE(r.error().find(std::string(c.refusal)), std::string::npos) << r.error();
            EXPECT_NE(r.error().find(path), std::string::npos) << r.error();
        }
    }
}

} // namespace
