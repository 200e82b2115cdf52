// Writes the cells of sound workbooks (the factory workbook and the test
// fixtures) as the converter's child prints them, for fuzz_workbook to start
// from: workbook_seeds OUTFOLDER WORKBOOK...
#include "store/WorkbookCells.h"
#include "store/WorkbookConversion.h"
#include "store/XlsWorkbook.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    for (int i = 2; i < argc; ++i) {
        veltra::Workbook book;
        if (const veltra::FileResult r =
                veltra::ReadXlsWorkbook(argv[i], book, veltra::kConversionExtent);
            !r) {
            std::cerr << r.error() << "\n";
            continue;
        }
        const std::filesystem::path out =
            std::filesystem::path(argv[1]) /
            ("seed-" + std::filesystem::path(argv[i]).stem().string());
        std::ofstream(out, std::ios::binary) << veltra::WriteWorkbookCells(book);
    }
    return 0;
}
