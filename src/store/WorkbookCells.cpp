/*
 * Turns a Workbook into the line format and parses it back under strict checks. WriteWorkbookCells
 * writes the sheet-count line, then one line for each stored cell: numbers in to_chars form, texts
 * cut and escaped. ReadWorkbookCells splits the input at newlines and requires the count line
 * first. It parses each later line with Field, Number and Unescape into a local Workbook, and
 * assigns that to out only when every line has passed. Refused builds each failure message around
 * the 1-based number of the failing line.
 */
#include "store/WorkbookCells.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace veltra {
namespace {

constexpr std::string_view kSheets = "sheets ";

// Cut at most `limit` bytes, never inside a UTF-8 sequence.
std::string_view Cut(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return text;
    std::size_t end = limit;
    // Steps back over continuation bytes (10xxxxxx) so the cut falls at the start of a sequence.
    // For example, with limit 200 and a two-byte character at bytes 199 and 200, text[200] is a
    // continuation byte, so end becomes 199 and 199 bytes are kept. text[limit] exists here
    // because size exceeds limit.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

void AppendEscaped(std::string& out, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

bool Unescape(std::string_view text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash as the last character has nothing to escape and fails. So does any letter
        // other than the three escapes that AppendEscaped writes.
        if (++i == text.size())
            return false;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return false;
        }
    }
    return true;
}

// One unsigned decimal field up to the next space; `text` moves past it and the space.
bool Field(std::string_view& text, unsigned& value)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requires at least one digit, followed directly by a space. from_chars into an unsigned
    // matches no leading minus, and a value too large for unsigned comes back as an error, so "-1
    // " and "99999999999 " both fail.
    if (ec != std::errc() || end == text.data() || end == text.data() + text.size() || *end != ' ')
        return false;
    text.remove_prefix(std::size_t(end - text.data()) + 1);
    return true;
}

bool Number(std::string_view text, double& value)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole value must be consumed, so "2.5x" fails, as does an empty value.
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

FileResult Refused(std::size_t line, const std::string& what)
{
    return FileResult::Failure("The workbook reader's output is not understood: line " +
                               std::to_string(line) + " " + what + ".");
}

} // namespace

std::string WriteWorkbookCells(const Workbook& workbook)
{
    // The count line is written even for a workbook without sheets, giving "sheets 0" and a
    // newline.
    std::string out(kSheets);
    out += std::to_string(workbook.sheets.size()) + "\n";
    for (std::size_t s = 0; s < workbook.sheets.size(); ++s) {
        // cells() is a map ordered by (row, column), so the lines of each sheet come out in that
        // order. Empty cells are never stored, so none are written.
        for (const auto& [at, cell] : workbook.sheets[s].cells()) {
            out += std::to_string(s + 1) + " " + std::to_string(at.first) + " " +
                   std::to_string(at.second);
            if (cell.kind == WorkbookCell::Kind::Number) {
                char digits[32];
                // to_chars without a format gives the shortest text that reads back to the same
                // double, and 32 bytes hold any such text.
                const auto r = std::to_chars(digits, digits + sizeof digits, cell.number);
                out += " n ";
                out.append(digits, r.ptr);
            } else {
                out += " t ";
                AppendEscaped(out, Cut(cell.text, kWorkbookCellTextLimit));
            }
            out += "\n";
        }
    }
    return out;
}

FileResult ReadWorkbookCells(std::string_view text, const WorkbookExtent& extent, Workbook& out)
{
    Workbook workbook;
    std::size_t lineNumber = 0;
    bool counted = false;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        // Every line, the last included, must end in a newline; trailing text without one is
        // refused.
        if (newline == std::string_view::npos)
            return Refused(lineNumber + 1, "does not end");
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline + 1);
        ++lineNumber;

        // Only the first line may be the count; every line after it must be a cell.
        if (!counted) {
            unsigned count = 0;
            if (line.substr(0, kSheets.size()) != kSheets)
                return Refused(lineNumber, "gives no sheet count");
            line.remove_prefix(kSheets.size());
            const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), count);
            // A count above kWorkbookSheetLimit is refused before the resize, so at most 65536
            // empty sheets are ever allocated.
            if (ec != std::errc() || end != line.data() + line.size() || line.empty() ||
                count > kWorkbookSheetLimit)
                return Refused(lineNumber, "gives no sheet count");
            workbook.sheets.resize(count);
            counted = true;
            continue;
        }

        unsigned sheet = 0, row = 0, column = 0;
        // After the three fields, the rest must start with a kind letter and a space, as in "n
        // 2.5". Both "n" alone and "n2.5" fail here.
        if (!Field(line, sheet) || !Field(line, row) || !Field(line, column) || line.size() < 2 ||
            line[1] != ' ')
            return Refused(lineNumber, "is no cell");
        // The sheet is checked against both the declared count and the extent. Row and column must
        // also fit in int, because WorkbookSheet keys cells by int; under the default UINT_MAX
        // extent, a row of 3000000000 would otherwise turn negative.
        if (sheet == 0 || sheet > workbook.sheets.size() || sheet > extent.sheets || row == 0 ||
            row > extent.rows || column == 0 || column > extent.columns ||
            row > unsigned(std::numeric_limits<int>::max()) ||
            column > unsigned(std::numeric_limits<int>::max()))
            return Refused(lineNumber, "names a cell outside the sheets read");
        const char kind = line[0];
        const std::string_view value = line.substr(2);
        WorkbookCell cell;
        if (kind == 'n') {
            double number = 0.0;
            if (!Number(value, number))
                return Refused(lineNumber, "holds no number");
            cell = WorkbookCell::Of(number);
        } else if (kind == 't') {
            std::string unescaped;
            if (!Unescape(value, unescaped) || unescaped.size() > kWorkbookCellTextLimit)
                return Refused(lineNumber, "holds no text");
            cell = WorkbookCell::OfText(std::move(unescaped));
        } else {
            return Refused(lineNumber, "is no cell");
        }
        // A later line naming the same cell replaces the earlier one. A text that unescapes to
        // nothing is still stored, as a Text cell.
        workbook.sheets[sheet - 1].set(int(row), int(column), std::move(cell));
    }
    if (!counted)
        return Refused(1, "is missing: no sheet count");
    // out is assigned only here, so every refusal above leaves the caller's workbook as it was.
    out = std::move(workbook);
    return FileResult::Success();
}

} // namespace veltra
