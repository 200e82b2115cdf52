#include "store/XlsWorkbook.h"

#include "files/RegularFile.h"

#include <algorithm>
#include <freexl.h>

namespace veltra {
namespace {

// Closes the workbook when the scope ends (also after a failed open).
class XlsHandle
{
public:
    XlsHandle() = default;
    ~XlsHandle() { freexl_close(handle_); }
    XlsHandle(const XlsHandle&) = delete;
    XlsHandle& operator=(const XlsHandle&) = delete;
    const void** out() { return &handle_; }
    const void* get() const { return handle_; }

private:
    const void* handle_ = nullptr;
};

FileResult Failure(const std::string& path, const std::string& what, int code)
{
    return FileResult::Failure("Cannot read the workbook " + path + ": " + what + " (error " +
                               std::to_string(code) + ")");
}

WorkbookCell CellOf(const FreeXL_CellValue& value)
{
    switch (value.type) {
    case FREEXL_CELL_INT:
        return WorkbookCell::Of(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return WorkbookCell::Of(value.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return WorkbookCell::OfText(value.value.text_value ? value.value.text_value : "");
    default:
        return {};
    }
}

} // namespace

FileResult ReadXlsWorkbook(const std::string& path, Workbook& out, WorkbookExtent extent)
{
    // The reader opens by path: make sure first that it is a file that can be
    // read at all, so a FIFO in its place cannot hang the window.
    if (const files::OpenedFile checked = files::OpenForReading(path); !checked.ok())
        return FileResult::Failure("Cannot read the workbook: " + checked.error);
    XlsHandle xls;
    int rc = freexl_open(path.c_str(), xls.out());
    if (rc == FREEXL_FILE_NOT_FOUND)
        return Failure(path, "the file does not exist", rc);
    if (rc == FREEXL_INSUFFICIENT_MEMORY)
        return Failure(path, "too large to read", rc);
    if (rc != FREEXL_OK)
        return Failure(path, "not an .xls workbook", rc);

    // The reader gives every cell a sheet declares a place in memory as it
    // opens the workbook; when that fails it still reports success, with no
    // sheets. A workbook always has one.
    unsigned int sheetCount = 0;
    if ((rc = freexl_get_info(xls.get(), FREEXL_BIFF_SHEET_COUNT, &sheetCount)) != FREEXL_OK ||
        sheetCount == 0)
        return Failure(path,
                       "no sheet could be read; it is damaged, or its sheets declare more cells "
                       "than fit in memory",
                       rc);

    Workbook workbook;
    workbook.sheets.resize(sheetCount);
    for (unsigned int s = 0; s < std::min(sheetCount, extent.sheets); ++s) {
        unsigned int rows = 0;
        unsigned short columns = 0;
        if ((rc = freexl_select_active_worksheet(xls.get(), static_cast<unsigned short>(s))) !=
                FREEXL_OK ||
            (rc = freexl_worksheet_dimensions(xls.get(), &rows, &columns)) != FREEXL_OK)
            return Failure(path, "sheet " + std::to_string(s + 1) + " cannot be read", rc);
        // The sheet's claimed size is trusted only up to what is wanted.
        rows = std::min(rows, extent.rows);
        columns = static_cast<unsigned short>(std::min<unsigned>(columns, extent.columns));
        WorkbookSheet& sheet = workbook.sheets[s];
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value{};
                if ((rc = freexl_get_cell_value(xls.get(), r, c, &value)) != FREEXL_OK)
                    return Failure(path,
                                   "sheet " + std::to_string(s + 1) + ", row " +
                                       std::to_string(r + 1) + ", column " + std::to_string(c + 1) +
                                       " cannot be read",
                                   rc);
                sheet.set(int(r) + 1, int(c) + 1, CellOf(value));
            }
        }
    }
    out = std::move(workbook);
    return FileResult::Success();
}

} // namespace veltra
