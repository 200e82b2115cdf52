// Filter text as any program or person may have written it: read, fitted onto bands and
// compared. Whatever the text, the taken bands lie on the amplifier's grid, the difference is a
// number, and writing the taken bands and reading them back gives the same bands.
#include "filters/FilterImport.h"
#include "filters/FilterWriter.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using veltra::filters::EqBands;

void CheckRoundTrip(const std::string& text, const EqBands& bands)
{
    const auto back = veltra::filters::ImportFilterText(text, {EqBands{}, EqBands{}});
    if (!back.ok() || back.imports.size() != 1)
        std::abort();
    const EqBands taken = veltra::filters::TakenBands(back.imports[0].fit);
    for (std::size_t b = 0; b < bands.size(); ++b)
        if (taken[b].gain != bands[b].gain || taken[b].frequency != bands[b].frequency ||
            taken[b].q != bands[b].q)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    EqBands current{};
    for (std::size_t b = 0; b < current.size(); ++b)
        current[b] = {50, std::uint8_t(b * 23), std::uint8_t(b * 9)};
    // A file with channel sections gives one import per section.
    const auto result = veltra::filters::ImportFilterText(text, {current, current});
    if (!result.ok())
        return 0;
    if (result.imports.empty())
        std::abort();
    for (const veltra::filters::FilterImport& import : result.imports) {
        if (!std::isfinite(import.response.largestDifferenceDb))
            std::abort();
        const EqBands taken = veltra::filters::TakenBands(import.fit);
        for (std::size_t b = 0; b < taken.size(); ++b) {
            if (!import.fit.bands[b].fromFile())
                continue;
            if (taken[b].gain < 0 || taken[b].gain > 100 || taken[b].frequency < 17 ||
                taken[b].q < 4 || taken[b].q > 100)
                std::abort();
        }
        // Only filters the file gave are sure to lie on the grid; the bands it left over keep
        // whatever the channel held, so the round trip starts from the file's bands alone.
        EqBands fromFile{};
        fromFile.fill({50, 145, 14});
        for (std::size_t b = 0; b < taken.size(); ++b)
            if (import.fit.bands[b].fromFile())
                fromFile[b] = taken[b];
        CheckRoundTrip(veltra::filters::WriteRewFilters(fromFile, false), fromFile);
        CheckRoundTrip(veltra::filters::WriteApoFilters(fromFile, false), fromFile);
    }
    return 0;
}
