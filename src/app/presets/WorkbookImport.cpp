#include "app/presets/WorkbookImport.h"

#include "platform/WorkbookConverter.h"
#include "session/AppContext.h"
#include "store/ConvertedDatabase.h"

#include <QFileInfo>

namespace veltra {

namespace {
const QString kWorkbookFilter = QStringLiteral("Excel 文件 (Effect.xls)");
}

WorkbookImport::WorkbookImport(Dialogs& dialogs, ParameterImage& image, QString dataFolder,
                               QObject* parent)
    : QObject(parent), dialogs_(dialogs), image_(image), dataFolder_(std::move(dataFolder))
{
}

bool WorkbookImport::OpenExcel()
{
    const std::optional<QString> path = dialogs_.openFile(QString(), kWorkbookFilter, dataFolder_);
    if (!path || path->isEmpty())
        return false;
    // Its contents are read by the converter, where a damaged file cannot
    // take the window down.
    if (const QFileInfo file(*path); !file.isFile() || !file.isReadable()) {
        dialogs_.message(Dialogs::Icon::Warning, kProgramTitle,
                         "Cannot read the workbook " + *path + ": no readable file.");
        return false;
    }
    workbook_ = *path;
    return true;
}

void WorkbookImport::ChangeBIN()
{
    if (!workbook_ && !OpenExcel())
        return;
    const ConvertedWorkbook conversion = ConvertWorkbookApart(*workbook_);
    if (!conversion.accepted()) {
        dialogs_.message(Dialogs::Icon::Warning, kProgramTitle, conversion.refusal);
        return;
    }
    if (const FileResult r =
            WriteConvertedDatabase(dataFolder_.toStdString(), conversion.image, true);
        !r) {
        dialogs_.message(Dialogs::Icon::Warning, kProgramTitle, QString::fromStdString(r.error()));
        return;
    }
    // The converted system block and slot 0 become the working block, so the
    // exit save writes back what the conversion wrote instead of older values.
    image_.CopyIntoMemory(0, std::span(conversion.image).first(layout::kWorkingBlockSize));
    dialogs_.message(Dialogs::Icon::Information, QStringLiteral("提示"),
                     QStringLiteral("转换完成！"));
    workbook_.reset();
}

} // namespace veltra
