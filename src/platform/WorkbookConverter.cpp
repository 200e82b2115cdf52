#include "platform/WorkbookConverter.h"

#include "device/ImageLayout.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace veltra {
namespace {

const QString kConverterName = QStringLiteral("veltra-image");

// The converter's own message without the program name it puts before it.
QString ConverterMessage(const QByteArray& err)
{
    QString text = QString::fromUtf8(err).trimmed();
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
    return QCoreApplication::applicationDirPath() + "/" + kConverterName;
}

ConvertedWorkbook ConvertWorkbookApart(const QString& workbook, const QString& converter,
                                       const ProcessLimits& limits)
{
    const QString notConverted =
        QStringLiteral("The workbook %1 was not converted; no file was changed.\n").arg(workbook);
    QTemporaryDir folder;
    if (!folder.isValid())
        return Refused(notConverted + "No folder for the conversion: " + folder.errorString());

    const ProcessOutcome run =
        RunLimited(converter, {QStringLiteral("convert"), workbook, folder.path()}, limits);
    switch (run.status) {
    case ProcessOutcome::Status::NotStarted:
        return Refused(notConverted + "The converter " + converter +
                       " could not be started: " + run.startError);
    case ProcessOutcome::Status::TimedOut:
        return Refused(
            notConverted +
            QStringLiteral("Reading it took longer than %1 s.").arg(limits.timeoutMs / 1000));
    case ProcessOutcome::Status::Crashed:
        return Refused(notConverted +
                       QStringLiteral("The reader stopped on it (signal %1): the workbook is "
                                      "damaged, or too large to read in %2 MiB.")
                           .arg(run.exitCode)
                           .arg(limits.memoryBytes / (1024 * 1024)));
    case ProcessOutcome::Status::Exited:
        break;
    }
    if (run.exitCode != 0)
        return Refused(ConverterMessage(run.err));

    QFile database(folder.filePath(QString::fromLatin1(layout::kImageFileName)));
    if (!database.open(QIODevice::ReadOnly))
        return Refused(notConverted + "The converter wrote no database: " + database.errorString());
    const QByteArray bytes = database.read(qint64(layout::kTransferSize) + 1);
    if (bytes.size() != qint64(layout::kTransferSize))
        return Refused(notConverted + QStringLiteral("The converter wrote %1 bytes instead of %2.")
                                          .arg(bytes.size())
                                          .arg(layout::kTransferSize));
    ConvertedWorkbook result;
    result.image.assign(bytes.begin(), bytes.end());
    return result;
}

} // namespace veltra
