#include "platform/DataFolder.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace veltra {
namespace {

TEST(DataFolder, HomeThenWritableProgramFolderThenPerUserFolder)
{
    TempFolder temp;
    const QString root = temp.path();
    const QString program = root + "/program";
    const QString readOnly = root + "/read-only";
    QDir().mkpath(program);
    QDir().mkpath(readOnly);
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    const QString user = root + "/share";

    EXPECT_EQ(ChooseDataFolder(root + "/home", program, user, "VELTRAMKII"), root + "/home");
    EXPECT_TRUE(QDir(root + "/home").exists());
    EXPECT_EQ(ChooseDataFolder({}, program, user, "VELTRAMKII"), program);
    if (QFileInfo(readOnly).isWritable())
        GTEST_LOG_(INFO) << "running with rights over every folder: read-only case skipped";
    else
        EXPECT_EQ(ChooseDataFolder({}, readOnly, user, "VELTRAMKII"), user + "/VELTRAMKII");
    // An installed program never keeps its settings in the system's folders,
    // even when it may write there.
    EXPECT_EQ(ChooseDataFolder({}, "/usr/libexec/veltra", user, "VELTRAMKII"),
              user + "/VELTRAMKII");
    EXPECT_TRUE(QDir(user + "/VELTRAMKII").exists());
}

TEST(DataFolder, SystemFolders)
{
    const struct
    {
        const char* folder;
        bool system;
    } cases[] = {
        {"/usr/libexec/veltra", true}, {"/usr/bin", true},
        {"/opt/veltra", true},         {"/usr", true},
        {"/home/ann/veltra", false},   {"/tmp/build/bin", false},
        {"/usrlocal", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSystemFolder(c.folder), c.system) << c.folder;
}

// veltra's folder per amplifier: the device path with everything but letters, digits, dots and
// underscores made a dash, and no leading dash or dot, so no path names a hidden or outside folder.
TEST(DataFolder, AmplifierFolderIsNamedAfterItsPath)
{
    const struct
    {
        const char* path;
        const char* folder;
    } cases[] = {
        {"/dev/hidraw3", "/base/dev-hidraw3"},
        {"/tmp/amp.sock", "/base/tmp-amp.sock"},
        {"../../etc", "/base/etc"},
        {"1-2:1.0", "/base/1-2-1.0"},
        {"/", "/base/amplifier"},
        {"", "/base/amplifier"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AmplifierDataFolder("/base", c.path), c.folder) << c.path;
}

} // namespace
} // namespace veltra
