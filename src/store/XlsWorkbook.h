#pragma once
// Reads a workbook in the .xls format (BIFF, the spreadsheet's own format
// before .xlsx) into its cell values. Formula cells carry no stored value the
// reader can see and read as empty. The third-party reader behind it faults
// on some damaged files and takes memory for every cell a sheet declares
// (even to read the sheets' sizes): programs call it only in a child process
// with limits (platform/WorkbookConverter).
#include "files/FileResult.h"
#include "store/Workbook.h"

#include <string>

namespace veltra {

// Fails, with a message naming the file, when it does not exist or is no
// readable .xls workbook; out is then left as it was. Only the cells within
// extent are read.
FileResult ReadXlsWorkbook(const std::string& path, Workbook& out, WorkbookExtent extent = {});

} // namespace veltra
