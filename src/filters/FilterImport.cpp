#include "filters/FilterImport.h"

#include "files/RegularFile.h"

namespace veltra::filters {

FilterImportResult ImportFilterText(std::string_view text, const EqBands& current)
{
    FilterImportResult result;
    FilterTextResult read = ReadFilterText(text);
    if (!read.ok()) {
        result.error = std::move(read.error);
        return result;
    }
    result.import.text = std::move(read.filters);
    result.import.fit = FitFilters(result.import.text, current);
    result.import.response = CompareResponses(result.import.fit);
    return result;
}

FilterImportResult ImportFilterFile(const std::string& path, const EqBands& current)
{
    const files::FileContent content = files::ReadRegularFile(path, MaxFilterTextBytes);
    if (content.status == files::FileStatus::TooLarge)
        return {{}, std::string(FilterTextTooLarge)};
    if (!content.ok())
        return {{}, content.error};
    const std::string_view text(reinterpret_cast<const char*>(content.bytes.data()),
                                content.bytes.size());
    return ImportFilterText(text, current);
}

} // namespace veltra::filters
