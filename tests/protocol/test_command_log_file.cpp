// The command log: CR LF lines appended across batches, a missing folder made,
// and a file that cannot be opened reported once rather than for every frame.
#include "protocol/CommandLogFile.h"
#include "support/SpecialFiles.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace veltra;

namespace {

// Returns a marker when the file cannot be read, so a missing log fails the comparison visibly
// instead of matching an empty expectation.
QByteArray Contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

TEST(CommandLogFile, AppendsCrLfLinesAcrossBatchesIntoANewFolder)
{
    TempFolder dir;
    const QString path = dir.path() + "/feedback/log.TXT";
    QStringList failures;
    CommandLogFile log(path, [&](const QString& e) { failures << e; });
    log.append("(00)->(5A)01 33 01 ");
    log.append("(01)->(2A)FF ");
    log.close();
    // Appending after close opens the file again and adds to its end: the expected contents keep
    // the first two lines.
    log.append("(02)->(5A)05 0B ");
    log.close();
    EXPECT_EQ(Contents(path), "(00)->(5A)01 33 01 \r\n(01)->(2A)FF \r\n(02)->(5A)05 0B \r\n");
    EXPECT_TRUE(failures.isEmpty());
}

TEST(CommandLogFile, AFileThatCannotBeOpenedIsReportedOnceUntilItOpensAgain)
{
    TempFolder dir;
    const QString path = dir.path() + "/log.TXT";
    ASSERT_TRUE(QDir().mkpath(path)); // a folder stands in the file's place
    QStringList failures;
    CommandLogFile log(path, [&](const QString& e) { failures << e; });
    log.append("a");
    log.append("b");
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith("Command log not written: "));

    // Removing the folder lets the next append open the file; the lines a and b that failed
    // earlier are not kept, so only c is written.
    ASSERT_TRUE(QDir().rmdir(path));
    log.append("c");
    log.close();
    EXPECT_EQ(Contents(path), "c\r\n");
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    // The log was closed after c, so this append opens the path anew and meets the folder again.
    log.append("d");
    EXPECT_EQ(failures.size(), 2) << "a new failure after a success is reported again";
}

TEST(CommandLogFile, ALinkOrFifoInTheLogsPlaceIsRefusedAndReported)
{
    TempFolder dir;
    const std::string victim = dir.file("victim.txt");
    {
        QFile f(QString::fromStdString(victim));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    // The link points at a file with content, so following it would write into victim.txt; the
    // final check shows it still holds only keep.
    ASSERT_TRUE(MakeLink(victim, dir.file("linked.TXT")));
    ASSERT_TRUE(MakeFifo(dir.file("fifo.TXT")));
    HangGuard guard;
    for (const char* name : {"linked.TXT", "fifo.TXT"}) {
        QStringList failures;
        CommandLogFile log(QString::fromStdString(dir.file(name)),
                           [&](const QString& e) { failures << e; });
        log.append("(00)->(5A)01 33 01 ");
        log.append("(01)->(2A)FF ");
        log.close();
        ASSERT_EQ(failures.size(), 1) << name;
        // Two appends per path still give one report, and it names the refusal reason ahead of the
        // path.
        EXPECT_TRUE(failures[0].startsWith("Command log not written: Not a regular file: "))
            << failures[0].toStdString();
    }
    EXPECT_EQ(Contents(QString::fromStdString(victim)), "keep");
}
