#pragma once
// The image inspector's command line:
//   veltra-image show [--json] FILE
//   veltra-image diff A B
//   veltra-image convert WORKBOOK.xls OUTFOLDER
//   veltra-image read-cells WORKBOOK.xls
// convert writes SST25VF04.bin and Factory.VELTRA into OUTFOLDER (created when
// missing), and nothing at all when the workbook is refused; it reads the
// workbook through read-cells in a child process with limits, which prints
// the cells the conversion uses (store/WorkbookCells).
// Exit status 0 on success (also when two files differ), 1 when a file is
// refused or cannot be written, 2 for a usage error.
#include <ostream>
#include <string>
#include <vector>

namespace veltra::tools {

int RunImageTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace veltra::tools
