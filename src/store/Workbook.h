#pragma once
// The cell values of a spreadsheet workbook as the conversion needs them:
// numbered sheets of numbered cells, each empty, a number or a text. Rows,
// columns and sheets count from 1 as the spreadsheet shows them. A reader of
// the file format fills this; tests build it directly.
#include <climits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace veltra {

struct WorkbookCell
{
    enum class Kind
    {
        Empty,
        Number,
        Text
    };
    Kind kind = Kind::Empty;
    double number = 0.0;
    std::string text; // UTF-8; also dates and times, which are no numbers here

    static WorkbookCell Of(double value) { return {Kind::Number, value, {}}; }
    static WorkbookCell OfText(std::string value) { return {Kind::Text, 0.0, std::move(value)}; }
};

class WorkbookSheet
{
public:
    // An empty cell for any position that holds nothing.
    const WorkbookCell& cell(int row, int column) const;
    void set(int row, int column, WorkbookCell cell);
    void set(int row, int column, double value) { set(row, column, WorkbookCell::Of(value)); }
    // The cells that hold something, by (row, column).
    const std::map<std::pair<int, int>, WorkbookCell>& cells() const { return cells_; }

private:
    std::map<std::pair<int, int>, WorkbookCell> cells_;
};

// The part of a workbook that is read: the first `sheets` sheets, and of each
// the cells up to row `rows` and column `columns`. Sheets beyond are counted,
// left empty. A sheet may claim 65536 rows of 256 columns in a few bytes of
// file; only what is used is ever read.
struct WorkbookExtent
{
    unsigned sheets = UINT_MAX;
    unsigned rows = UINT_MAX;
    unsigned columns = UINT_MAX;
};

struct Workbook
{
    std::vector<WorkbookSheet> sheets; // sheet s is sheets[s - 1]
};

} // namespace veltra
