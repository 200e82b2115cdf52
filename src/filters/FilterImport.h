#pragma once

// One import as a window or the command line shows it before anything changes: what the file
// asks for, how the bands take it (copied onto the nearest steps, and fitted when asked), and
// what each costs in the response. A file with "Channel:" sections gives one import per channel
// of the amplifier it names. Nothing here touches the amplifier or the image; Apply stores the
// chosen bands through the editing path.

#include "filters/FilterFit.h"
#include "filters/FilterText.h"
#include "filters/FitResponse.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltra::filters {

// Where an import's bands go.
enum class ImportTarget
{
    ShownChannel, // the file names no channel: the channel the user is at
    Ch1,          // the file's L section
    Ch2,          // the file's R section
    BothChannels, // the file's sections name both channels alike
};

struct FilterImport
{
    ImportTarget target = ImportTarget::ShownChannel;
    FilterText text; // the filters for this target: peaking, others, preamp lines
    FilterFit fit;   // the filters copied onto the nearest steps
    FitResponse response;
    std::optional<EqBands> fitted; // set by FitImport
    FitResponse fittedResponse;
};

// Both channels' bands now, CH1 first.
using ChannelBands = std::array<EqBands, 2>;

struct FilterImportResult
{
    std::vector<FilterImport> imports; // one per target; meaningful only when ok()
    std::string error;                 // a sentence for the user

    bool ok() const { return error.empty(); }
};

// Reads, copies and compares. The copy keeps the frequency and Q of the bands the file leaves
// over, from `current` of the channel the bands go to (`shownGroup` 0 or 1 for the shown one).
FilterImportResult ImportFilterText(std::string_view text, const ChannelBands& current,
                                    int shownGroup = 0);

// The same from a file. Only a regular file of at most 1 MiB is read: a FIFO, a folder or a
// device is refused without waiting on it.
FilterImportResult ImportFilterFile(const std::string& path, const ChannelBands& current,
                                    int shownGroup = 0);

// Fits the bands to the asked curve (FitBands) and compares them; may take a while.
void FitImport(FilterImport& import, const std::function<bool(double)>& progress = {});

// The bands an Apply stores: the fitted ones when asked for and present, else the copy.
EqBands ChosenBands(const FilterImport& import, bool fitted);

// The groups (0 = CH1, 1 = CH2) an import's bands go to, given the shown channel and link.
std::vector<int> TargetGroups(ImportTarget target, int shownGroup, bool linked);

// "CH1 (the file's L section)" and the like; "the shown channel" left to the caller's name.
std::string TargetText(ImportTarget target, const std::string& shownName);

} // namespace veltra::filters
