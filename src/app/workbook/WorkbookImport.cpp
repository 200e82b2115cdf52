#include "app/workbook/WorkbookImport.h"

#include "session/AppContext.h"
#include "store/ConvertedDatabase.h"

#include <QFileInfo>
#include <QProgressDialog>

namespace veltra {

namespace {
const QString kWorkbookFilter = QStringLiteral("Excel 文件 (Effect.xls)");
}

WorkbookImport::WorkbookImport(Dialogs& dialogs, ParameterImage& image, QString dataFolder,
                               QWidget* window, QString converter)
    : QObject(window), dialogs_(dialogs), image_(image), dataFolder_(std::move(dataFolder)),
      window_(window), run_(std::move(converter))
{
    connect(&run_, &WorkbookConversionRun::finished, this, &WorkbookImport::onConverted);
}

WorkbookImport::~WorkbookImport()
{
    delete progress_;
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
    if (converting() || (!workbook_ && !OpenExcel()))
        return;
    run_.start(*workbook_);
    // The reader takes a moment on a large workbook, up to its time limit on a
    // bad one: the window goes on meanwhile and the developer may stop it.
    if (!progress_) {
        progress_ = new QProgressDialog(window_);
        progress_->setWindowTitle(kProgramTitle);
        progress_->setRange(0, 0); // the reader tells nothing of its progress
        progress_->setMinimumDuration(300);
        progress_->setAutoReset(false);
        progress_->setAutoClose(false);
        progress_->setWindowModality(Qt::WindowModal);
        progress_->setAccessibleName(QStringLiteral("Workbook conversion progress"));
        connect(progress_, &QProgressDialog::canceled, this, &WorkbookImport::Cancel);
    }
    progress_->setLabelText(QStringLiteral("Converting the workbook %1…").arg(*workbook_));
    progress_->reset();
    progress_->setValue(0);
}

void WorkbookImport::Cancel()
{
    run_.cancel();
}

void WorkbookImport::onConverted(const ConvertedWorkbook& conversion)
{
    if (progress_) {
        progress_->reset(); // also when it has not been shown yet
        progress_->hide();
    }
    if (!conversion.accepted()) {
        dialogs_.message(conversion.cancelled ? Dialogs::Icon::Information : Dialogs::Icon::Warning,
                         kProgramTitle, conversion.refusal);
        emit finished();
        return;
    }
    if (const FileResult r =
            WriteConvertedDatabase(dataFolder_.toStdString(), conversion.image, true);
        !r) {
        dialogs_.message(Dialogs::Icon::Warning, kProgramTitle, QString::fromStdString(r.error()));
        emit finished();
        return;
    }
    // The converted system block and slot 0 become the working block, so the
    // exit save writes back what the conversion wrote instead of older values.
    image_.CopyIntoMemory(0, std::span(conversion.image).first(layout::kWorkingBlockSize));
    dialogs_.message(Dialogs::Icon::Information, QStringLiteral("提示"),
                     QStringLiteral("转换完成！"));
    workbook_.reset();
    emit finished();
}

} // namespace veltra
