#pragma once
// The cells of a workbook as one plain text, the way the child process that
// runs the file-format reader hands them to the process that converts them:
//
//   sheets 12            the workbook's sheet count, first
//   3 21 12 n 2.5        sheet row column, then n and a number
//   4 5 6 t some text    or t and a text (\\, \n and \r escaped)
//
// one line each, empty cells left out. Writing is the child's half; reading
// is ours and trusts nothing: the child may have read a hostile file.
#include "files/FileResult.h"
#include "store/Workbook.h"

#include <string>
#include <string_view>

namespace veltra {

// Longer texts are cut (at a character boundary): the conversion refuses
// text cells and only quotes them.
inline constexpr std::size_t kWorkbookCellTextLimit = 200;
// More sheets than a workbook can have: refused as garbage.
inline constexpr unsigned kWorkbookSheetLimit = 65536;

// The cells of `workbook` (its sheets' cells as they are, texts cut).
std::string WriteWorkbookCells(const Workbook& workbook);

// Fails with a message naming the first line that is not a cell of the text
// above, or a cell outside extent; out is then left as it was.
FileResult ReadWorkbookCells(std::string_view text, const WorkbookExtent& extent, Workbook& out);

} // namespace veltra
