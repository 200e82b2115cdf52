// The cells of a workbook as the converter's child hands them over, read and
// converted in this process, where the fuzzer sees every branch. The
// third-party reader of the file format itself runs only in that child
// (tests/platform and tests/tools feed it damaged files).
#include "store/WorkbookCells.h"
#include "store/WorkbookConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    veltra::Workbook book;
    if (!veltra::ReadWorkbookCells(text, veltra::kConversionExtent, book))
        return 0;

    // What was read is written again as cells that read back the same.
    const std::string again = veltra::WriteWorkbookCells(book);
    veltra::Workbook back;
    if (!veltra::ReadWorkbookCells(again, veltra::kConversionExtent, back) ||
        veltra::WriteWorkbookCells(back) != again)
        std::abort();

    const veltra::WorkbookConversion conversion = veltra::ConvertWorkbook(book);
    if (conversion.accepted() != conversion.RefusalMessage().empty())
        std::abort();
    if (conversion.accepted() && conversion.image.size() != veltra::layout::kTransferSize)
        std::abort();
    return 0;
}
