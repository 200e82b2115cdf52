/*
 * Keeps each sheet sparse: cell() answers one shared static empty cell for any absent position,
 * and set() erases the position instead of storing an empty cell.
 */
#include "store/Workbook.h"

namespace veltra {

const WorkbookCell& WorkbookSheet::cell(int row, int column) const
{
    static const WorkbookCell kEmpty;
    const auto it = cells_.find({row, column});
    return it == cells_.end() ? kEmpty : it->second;
}

void WorkbookSheet::set(int row, int column, WorkbookCell cell)
{
    if (cell.kind == WorkbookCell::Kind::Empty)
        cells_.erase({row, column});
    else
        cells_[{row, column}] = std::move(cell);
}

} // namespace veltra
