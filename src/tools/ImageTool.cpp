/*
 * Runs the image inspector's command line. Only exact argument shapes select one of the four
 * commands; anything else prints the usage and returns 2. show and diff read files through Load,
 * decode them, and print the report, the JSON, or the field differences followed by a raw byte
 * count. convert has the workbook parsed in a child process running read-cells, then creates the
 * output folder and writes the converted database. read-cells is that child's side and prints the
 * cells.
 */
#include "tools/ImageTool.h"

#include "store/ConvertedDatabase.h"
#include "store/WorkbookCells.h"
#include "store/WorkbookConversion.h"
#include "store/XlsWorkbook.h"
#include "tools/ImageFile.h"
#include "tools/ImageJson.h"
#include "tools/ImageReport.h"
// Last: Qt's keywords would clash with the image's "slots".
#include "platform/WorkbookConverter.h"

#include <algorithm>
#include <filesystem>

namespace veltra::tools {
namespace {

constexpr char kUsage[] = "usage: veltra-image show [--json] FILE\n"
                          "       veltra-image diff A B\n"
                          "       veltra-image convert WORKBOOK.xls OUTFOLDER\n"
                          "       veltra-image read-cells WORKBOOK.xls\n";

bool Load(const std::string& path, std::vector<std::uint8_t>& bytes, std::ostream& err)
{
    // A refused file stops the command with its error. A short file is accepted with only a
    // warning, since it reads as zeros beyond its end.
    const FileResult r = ReadImageFile(path, bytes);
    if (!r) {
        err << "veltra-image: " << r.error() << "\n";
        return false;
    }
    if (const std::string warning = ShortFileWarning(path, bytes.size()); !warning.empty())
        err << "veltra-image: " << warning << "\n";
    return true;
}

// Bytes that differ anywhere in the two files, a shorter file read as zeros.
std::string RawDifference(std::vector<std::uint8_t> a, std::vector<std::uint8_t> b)
{
    // Both copies are padded with zeros to the longer size. A 10-byte file therefore equals a
    // 12-byte file whose first ten bytes match and whose last two are zero.
    const std::size_t size = std::max(a.size(), b.size());
    a.resize(size, 0);
    b.resize(size, 0);
    std::size_t count = 0, first = 0;
    for (std::size_t i = 0; i < size; ++i)
        if (a[i] != b[i] && count++ == 0)
            first = i;
    if (count == 0)
        return {};
    return std::to_string(count) + " byte(s) differ in all, the first at address " +
           std::to_string(first) + "\n";
}

// The child's half of a conversion: the reader of the file format runs here,
// and only the cells the conversion reads go out.
int ReadCells(const std::string& workbookPath, std::ostream& out, std::ostream& err)
{
    Workbook workbook;
    if (const FileResult r = ReadXlsWorkbook(workbookPath, workbook, kConversionExtent); !r) {
        err << "veltra-image: " << r.error() << "\n";
        return 1;
    }
    out << WriteWorkbookCells(workbook);
    return 0;
}

int Convert(const std::string& workbookPath, const std::string& folder, std::ostream& out,
            std::ostream& err)
{
    // The workbook is read by this same program in a child with limits, as
    // the window reads it: a damaged file ends the child, not this process.
    const ConvertedWorkbook conversion = ConvertWorkbookApart(QString::fromStdString(workbookPath));
    if (!conversion.accepted()) {
        err << "veltra-image: " << conversion.refusal.toStdString() << "\n";
        return 1;
    }
    std::error_code error;
    // The error_code form reports failure instead of throwing; a folder that already exists is not
    // an error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        err << "veltra-image: cannot create " << folder << ": " << error.message() << "\n";
        return 1;
    }
    if (const FileResult r = WriteConvertedDatabase(folder, conversion.image, false); !r) {
        err << "veltra-image: " << r.error() << "\n";
        return 1;
    }
    out << "Wrote " << folder << "/" << layout::kImageFileName << " and " << folder << "/"
        << kFactoryFileName << ".\n";
    return 0;
}

} // namespace

int RunImageTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // Each command is matched on its exact argument count. For example, "show --json F" has three
    // arguments and "show F" has two, while "show A B" matches nothing and falls to the usage
    // text.
    const bool show = args.size() == 2 && args[0] == "show";
    const bool showJson = args.size() == 3 && args[0] == "show" && args[1] == "--json";
    const bool diff = args.size() == 3 && args[0] == "diff";
    const bool convert = args.size() == 3 && args[0] == "convert";
    const bool readCells = args.size() == 2 && args[0] == "read-cells";
    if (!show && !showJson && !diff && !convert && !readCells) {
        err << kUsage;
        return 2;
    }

    if (readCells)
        return ReadCells(args[1], out, err);
    if (convert)
        return Convert(args[1], args[2], out, err);

    std::vector<std::uint8_t> a, b;
    if (diff) {
        if (!Load(args[1], a, err) || !Load(args[2], b, err))
            return 1;
        const std::string fields =
            FormatDiff(DescribeImage(DecodeImage(a)), DescribeImage(DecodeImage(b)));
        const std::string raw = RawDifference(a, b);
        if (fields.empty())
            out << (raw.empty() ? "No differences.\n" : "No differences in the decoded fields.\n");
        out << fields << raw;
        return 0;
    }
    // For both show forms the file is the last argument.
    if (!Load(args.back(), a, err))
        return 1;
    const DecodedImage image = DecodeImage(a);
    out << (showJson ? ImageToJson(image) : FormatShow(DescribeImage(image)));
    return 0;
}

} // namespace veltra::tools
