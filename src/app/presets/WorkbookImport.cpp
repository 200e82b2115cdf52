/*
 * Reads a workbook the user picks, keeps it open between calls, and converts it into database
 * files in the data folder, reporting every failure through Dialogs. OpenExcel only loads;
 * ChangeBIN loads when needed, converts, writes, copies the working block into the image and
 * closes the workbook.
 */
#include "app/presets/WorkbookImport.h"

#include "session/AppContext.h"
#include "store/ConvertedDatabase.h"
#include "store/WorkbookConversion.h"
#include "store/XlsWorkbook.h"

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
    Workbook workbook;
    // Read into a local first, so a failed read leaves any workbook opened earlier in place.
    if (const FileResult r = ReadXlsWorkbook(path->toStdString(), workbook); !r) {
        dialogs_.message(Dialogs::Icon::Warning, kProgramTitle, QString::fromStdString(r.error()));
        return false;
    }
    workbook_ = std::move(workbook);
    return true;
}

void WorkbookImport::ChangeBIN()
{
    // An open workbook is converted without asking; a refused conversion or a failed write returns
    // early and keeps it open for another try.
    if (!workbook_ && !OpenExcel())
        return;
    const WorkbookConversion conversion = ConvertWorkbook(*workbook_);
    if (!conversion.accepted()) {
        dialogs_.message(Dialogs::Icon::Warning, kProgramTitle,
                         QString::fromStdString(conversion.RefusalMessage()));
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
