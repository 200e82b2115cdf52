#pragma once

// One import as a window or the command line shows it before anything changes: what the file
// asks for, how the bands take it, and what that costs in the response. Nothing here touches the
// amplifier or the image; Apply stores TakenBands(fit) through the editing path.

#include "filters/FilterFit.h"
#include "filters/FilterText.h"
#include "filters/FitResponse.h"

#include <string>
#include <string_view>

namespace veltra::filters {

struct FilterImport
{
    FilterText text; // peaking filters, filters not taken (with lines), preamp lines
    FilterFit fit;
    FitResponse response;
};

struct FilterImportResult
{
    FilterImport import; // meaningful only when ok()
    std::string error;   // a sentence for the user

    bool ok() const { return error.empty(); }
};

// Reads, fits and compares. `current` are the channel's bands now; the fit keeps the frequency
// and Q of the bands the file leaves over.
FilterImportResult ImportFilterText(std::string_view text, const EqBands& current);

// The same from a file. Only a regular file of at most 1 MiB is read: a FIFO, a folder or a
// device is refused without waiting on it.
FilterImportResult ImportFilterFile(const std::string& path, const EqBands& current);

} // namespace veltra::filters
