/*
 * Runs the converter's read-cells command through LimitedProcess and turns the outcome into a
 * ConvertedWorkbook. resultOf maps each way the child can end to a refusal text. Only after a zero
 * exit does it read the printed cells with ReadWorkbookCells and convert them with ConvertWorkbook
 * in this process. The event-loop use gets the result from the connected finished signal, which
 * stores and re-emits it; the blocking use gets it from waitForResult.
 */
#include "platform/WorkbookConverter.h"

#include "store/WorkbookCells.h"
#include "store/WorkbookConversion.h"

#include <QCoreApplication>

namespace veltra {
namespace {

const QString kConverterName = QStringLiteral("veltra-image");

// The converter's own message without the program name it puts before it.
QString ConverterMessage(const QByteArray& err)
{
    QString text = QString::fromUtf8(err).trimmed();
    // "veltra-image: bad sheet" becomes "bad sheet"; text without the prefix is kept whole.
    if (text.startsWith(kConverterName + ": "))
        text.remove(0, kConverterName.size() + 2);
    return text;
}

ConvertedWorkbook Refused(QString why)
{
    ConvertedWorkbook result;
    result.refusal = std::move(why);
    return result;
}

} // namespace

QString ConverterProgram()
{
    // Built from the running executable's folder; PATH is never searched.
    return QCoreApplication::applicationDirPath() + "/" + kConverterName;
}

WorkbookConversionRun::WorkbookConversionRun(QString converter, ProcessLimits limits,
                                             QObject* parent)
    : QObject(parent), converter_(std::move(converter)), child_(limits)
{
    connect(&child_, &LimitedProcess::finished, this, [this](const ProcessOutcome& run) {
        // Stored before the emit; LimitedProcess emits finished before its waitForFinished
        // returns, so waitForResult finds result_ filled.
        result_ = resultOf(run);
        emit finished(result_);
    });
}

void WorkbookConversionRun::start(const QString& workbook)
{
    workbook_ = workbook;
    result_ = {};
    // The arguments go to the program as a list without a shell, so spaces in the workbook path
    // need no quoting.
    child_.start(converter_, {QStringLiteral("read-cells"), workbook});
}

ConvertedWorkbook WorkbookConversionRun::waitForResult()
{
    child_.waitForFinished();
    return result_;
}

ConvertedWorkbook WorkbookConversionRun::resultOf(const ProcessOutcome& run) const
{
    const QString notConverted =
        QStringLiteral("The workbook %1 was not converted; no file was changed.\n").arg(workbook_);
    const ProcessLimits& limits = child_.limits();
    switch (run.status) {
    case ProcessOutcome::Status::NotStarted:
        return Refused(notConverted + "The converter " + converter_ +
                       " could not be started: " + run.startError);
    case ProcessOutcome::Status::TimedOut:
        return Refused(
            notConverted +
            QStringLiteral("Reading it took longer than %1 s.").arg(limits.timeoutMs / 1000));
    case ProcessOutcome::Status::Cancelled: {
        ConvertedWorkbook cancelled = Refused(notConverted + "The conversion was cancelled.");
        cancelled.cancelled = true;
        return cancelled;
    }
    case ProcessOutcome::Status::Killed:
        return Refused(notConverted +
                       QStringLiteral("The converter was killed (signal %1) before it finished; "
                                      "the workbook itself may be sound.")
                           .arg(run.exitCode));
    case ProcessOutcome::Status::Crashed:
        return Refused(notConverted +
                       QStringLiteral("The reader stopped on it (signal %1): the workbook is "
                                      "damaged, or too large to read in %2 MiB.")
                           .arg(run.exitCode)
                           .arg(limits.memoryBytes / (1024 * 1024)));
    case ProcessOutcome::Status::Exited:
        break;
    }
    if (run.exitCode != 0) {
        // Its own refusal names the workbook; anything else is the reader
        // ending it (a sanitizer's report, an allocation that failed).
        if (!run.err.startsWith((kConverterName + ": ").toUtf8()))
            return Refused(notConverted +
                           QStringLiteral("The reader stopped on it (exit status %1): the "
                                          "workbook is damaged.")
                               .arg(run.exitCode));
        // The converter's own refusal already names the workbook, so the notConverted text is not
        // put before it.
        return Refused(ConverterMessage(run.err));
    }

    Workbook workbook;
    if (const FileResult r =
            ReadWorkbookCells(std::string_view(run.out.constData(), std::size_t(run.out.size())),
                              kConversionExtent, workbook);
        !r)
        return Refused(notConverted + QString::fromStdString(r.error()));
    const WorkbookConversion conversion = ConvertWorkbook(workbook);
    if (!conversion.accepted())
        return Refused(workbook_ + ": " + QString::fromStdString(conversion.RefusalMessage()));
    ConvertedWorkbook result;
    result.image = conversion.image;
    return result;
}

ConvertedWorkbook ConvertWorkbookApart(const QString& workbook, const QString& converter,
                                       const ProcessLimits& limits)
{
    // No event loop runs here, so the result comes through waitForResult.
    WorkbookConversionRun run(converter, limits);
    run.start(workbook);
    return run.waitForResult();
}

} // namespace veltra
