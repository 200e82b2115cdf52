#pragma once
// The main window's hidden "openExcel" and "ChangeBIN" buttons. No operator
// sees them; a developer reaches them with Ctrl+Shift+E (open a workbook) and
// Ctrl+Shift+B (convert it into the database).
class QWidget;

namespace veltra {

class WorkbookImport;

void AddWorkbookButtons(QWidget& window, WorkbookImport& import);

} // namespace veltra
