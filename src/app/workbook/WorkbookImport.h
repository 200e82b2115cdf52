#pragma once
// The developer's conversion of a workbook into the effect database, behind
// the main window's hidden "openExcel" and "ChangeBIN" buttons: open a
// workbook, then convert it into SST25VF04.bin, Factory.VELTRA and the
// package copy in the data folder.
#include "platform/Dialogs.h"
#include "platform/WorkbookConverter.h"
#include "store/ParameterImage.h"

#include <QObject>
#include <QPointer>
#include <optional>

#include <QProgressDialog>
class QWidget;

namespace veltra {

class WorkbookImport : public QObject
{
    Q_OBJECT
public:
    // The converter reads the workbook in a child process; the progress
    // window with its Cancel button opens over `window` (none in tests).
    WorkbookImport(Dialogs& dialogs, ParameterImage& image, QString dataFolder,
                   QWidget* window = nullptr, QString converter = ConverterProgram());
    ~WorkbookImport() override;

    // "openExcel": asks for the workbook. False when the dialog was cancelled
    // or the file cannot be read (which is reported).
    bool OpenExcel();
    // "ChangeBIN": starts converting the open workbook as it is now, asking
    // for one first when none is open, and returns at once; finished() comes
    // when it is done. A refused workbook (bad cells, a reader that failed on
    // it, a cancelled or killed converter) is reported and changes no file; a
    // converted one replaces the files, becomes the working block (system
    // block and slot 0), and is closed. Ignored while a conversion runs.
    void ChangeBIN();
    // Stops a running conversion: nothing is changed.
    void Cancel();

    bool workbookOpen() const { return workbook_.has_value(); }
    bool converting() const { return run_.running(); }
    qint64 converterProcessId() const { return run_.processId(); }

signals:
    void finished();

private:
    void onConverted(const ConvertedWorkbook& conversion);

    Dialogs& dialogs_;
    ParameterImage& image_;
    QString dataFolder_;
    QPointer<QWidget> window_;
    WorkbookConversionRun run_;
    QPointer<QProgressDialog> progress_; // over the window, made at the first conversion
    std::optional<QString> workbook_;
};

} // namespace veltra
