#pragma once
// `veltra eq`: the report of a filter import (what each band takes from the
// file, what was left out, what it costs in the response). Reading and fitting the file is the
// filter-import module's, the same the window uses.
#include "filters/FilterImport.h"

#include <string>

namespace veltra::cli {

// One line per band (taken, then as the file asked), then the filters not
// taken, the preamp lines not applied and the largest difference from the
// file's own curve, in the sentences the window's preview shows.
std::string ImportReport(const filters::FilterImport& import);

} // namespace veltra::cli
