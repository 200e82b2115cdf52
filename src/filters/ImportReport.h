#pragma once
// The report of a filter import as text: what each band takes from the file, what was left out,
// what it costs in the response, in the sentences the window's preview shows. The command line
// prints it; the service answers it, so that a command run through the service prints the same.
#include "filters/FilterImport.h"

#include <string>
#include <vector>

namespace veltra::filters {

// "CH1", "CH2" or "CH1 and CH2": the channels an import is set on.
std::string ChannelsName(const std::vector<int>& groups);

// One line per band (taken, then as the file asked), then the filters not
// taken, the preamp lines not applied and the largest difference from the
// file's own curve. A file with channel sections first says which section this is.
std::string ImportReport(const FilterImport& import, const std::vector<int>& targets);

} // namespace veltra::filters
