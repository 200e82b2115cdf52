#pragma once
// The developer's conversion of a workbook into the effect database, behind
// the main window's hidden "openExcel" and "ChangeBIN" buttons: open a
// workbook, then convert it into SST25VF04.bin, Factory.VELTRA and the
// package copy in the data folder.
#include "platform/Dialogs.h"
#include "store/ParameterImage.h"
#include "store/Workbook.h"

#include <QObject>
#include <optional>

namespace veltra {

class WorkbookImport : public QObject
{
    Q_OBJECT
public:
    WorkbookImport(Dialogs& dialogs, ParameterImage& image, QString dataFolder,
                   QObject* parent = nullptr);

    // "openExcel": asks for the workbook and reads it. False when the dialog
    // was cancelled or the file cannot be read (which is reported).
    bool OpenExcel();
    // "ChangeBIN": converts the open workbook, asking for one first when none
    // is open. A refused workbook is reported with its bad cells and changes
    // no file; a converted one replaces the files, becomes the working block
    // (system block and slot 0), and is closed.
    void ChangeBIN();

    bool workbookOpen() const { return workbook_.has_value(); }

private:
    Dialogs& dialogs_;
    ParameterImage& image_;
    QString dataFolder_;
    std::optional<Workbook> workbook_;
};

} // namespace veltra
