// Helper programs in a child process: what they say and how they end come
// back, and no crash, loop or swelling of theirs reaches this process.
#include "platform/LimitedProcess.h"
#include "platform/WorkbookConverter.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

namespace veltra {
namespace {

using Status = ProcessOutcome::Status;

ProcessOutcome Shell(const char* script, ProcessLimits limits = {})
{
    return RunLimited(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, limits);
}

TEST(LimitedProcess, ReportsHowTheChildEnded)
{
    const ProcessOutcome said = Shell("echo out; echo err >&2; exit 3");
    EXPECT_EQ(said.status, Status::Exited);
    EXPECT_EQ(said.exitCode, 3);
    EXPECT_FALSE(said.succeeded());
    EXPECT_EQ(said.out, "out\n");
    EXPECT_EQ(said.err, "err\n");
    EXPECT_TRUE(Shell("exit 0").succeeded());

    const ProcessOutcome crashed = Shell("kill -SEGV $$");
    EXPECT_EQ(crashed.status, Status::Crashed);
    EXPECT_EQ(crashed.exitCode, 11);

    // Stopped at the limit rather than waited for.
    const ProcessOutcome looped = Shell("while :; do :; done", {.timeoutMs = 300});
    EXPECT_EQ(looped.status, Status::TimedOut);

    const ProcessOutcome missing = RunLimited("/nonexistent/converter", {});
    EXPECT_EQ(missing.status, Status::NotStarted);
    EXPECT_FALSE(missing.startError.isEmpty());

    // Ended from outside is told apart from a fault of its own.
    for (const char* signal : {"KILL", "TERM"}) {
        const ProcessOutcome killed = Shell(qPrintable(QString("kill -%1 $$").arg(signal)));
        EXPECT_EQ(killed.status, Status::Killed) << signal;
    }
}

// Waited for through the event loop; cancel ends it as the caller's choice.
TEST(LimitedProcess, RunsWithoutBlockingAndCanBeCancelled)
{
    LimitedProcess child;
    QSignalSpy finished(&child, &LimitedProcess::finished);
    child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec sleep 30")});
    EXPECT_TRUE(child.running());
    EXPECT_TRUE(finished.isEmpty());
    QTimer::singleShot(50, &child, &LimitedProcess::cancel);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(child.outcome().status, Status::Cancelled)
        << child.outcome().exitCode << " " << child.outcome().err.toStdString();
    EXPECT_FALSE(child.running());

    child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo done")});
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_TRUE(child.outcome().succeeded())
        << int(child.outcome().status) << " " << child.outcome().exitCode << " "
        << child.outcome().err.toStdString();
    EXPECT_EQ(child.outcome().out, "done\n");
    EXPECT_EQ(finished.size(), 2);
}

TEST(LimitedProcess, ChildGetsTheMemoryLimitAndNoCoreFile)
{
    if (!kChildMemoryIsLimited)
        GTEST_SKIP() << "an address sanitizer needs the whole address space";
    const ProcessOutcome limits =
        Shell("ulimit -v; ulimit -c", {.memoryBytes = 64LL * 1024 * 1024});
    EXPECT_EQ(limits.out, "65536\n0\n");
}

const QString kFixtures = QStringLiteral(VELTRA_WORKBOOK_FIXTURES);

TEST(WorkbookConverter, ReadsBackTheDatabaseTheConverterWrote)
{
    const ConvertedWorkbook converted = ConvertWorkbookApart(VELTRA_FACTORY_WORKBOOK);
    ASSERT_TRUE(converted.accepted()) << converted.refusal.toStdString();
    QFile factory(VELTRA_FACTORY_FILE);
    ASSERT_TRUE(factory.open(QIODevice::ReadOnly));
    const QByteArray expected = factory.readAll();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(converted.image.data()),
                         qsizetype(converted.image.size())),
              expected);
}

// Whatever the reader makes of a file, the answer is a refusal that says why.
TEST(WorkbookConverter, EveryFailureOfTheReaderIsARefusal)
{
    TempFolder folder;
    // One flipped byte in the factory workbook makes the reader fault.
    QFile source(VELTRA_FACTORY_WORKBOOK);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray damaged = source.readAll();
    ASSERT_GT(damaged.size(), 15188);
    damaged[15188] = char(0xFF);
    const QString corrupt = folder.path() + "/corrupt.xls";
    QFile out(corrupt);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(damaged);
    out.close();

    const struct
    {
        QString workbook;
        QString converter;
        const char* says;
    } cases[] = {
        {corrupt, ConverterProgram(), "The reader stopped on it"},
        {kFixtures + "/refused.xls", ConverterProgram(),
         "sheet 7, row 3, column 3: 20000 (gives 256, outside 0..255)"},
        // An address sanitizer finds the reader's text conversion reading
        // before a buffer on this one; without a sanitizer it is refused.
        {kFixtures + "/text-conversion-fault.xls", ConverterProgram(), "text-conversion-fault.xls"},
        {folder.path() + "/missing.xls", ConverterProgram(), "missing.xls"},
        {kFixtures + "/refused.xls", folder.path() + "/no-converter", "could not be started"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const ConvertedWorkbook r = ConvertWorkbookApart(c.workbook, c.converter);
        EXPECT_FALSE(r.accepted());
        EXPECT_TRUE(r.refusal.contains(QString::fromUtf8(c.says))) << r.refusal.toStdString();
        EXPECT_FALSE(r.refusal.startsWith("veltra-image:")) << r.refusal.toStdString();
    }
}

// Twelve sheets claiming 65536 x 256 cells each cost the reader gigabytes:
// the child's memory limit stops it and the conversion is refused, saying why.
TEST(WorkbookConverter, AWorkbookTooLargeToReadIsRefusedWithinTheLimit)
{
    if (!kChildMemoryIsLimited)
        GTEST_SKIP() << "an address sanitizer needs the whole address space";
    const ConvertedWorkbook r = ConvertWorkbookApart(kFixtures + "/huge.xls", ConverterProgram(),
                                                     {.memoryBytes = 256LL * 1024 * 1024});
    EXPECT_FALSE(r.accepted());
    EXPECT_TRUE(r.refusal.contains("huge.xls")) << r.refusal.toStdString();
    EXPECT_TRUE(r.refusal.contains("declare more cells than fit in memory"))
        << r.refusal.toStdString();
}

} // namespace
} // namespace veltra
