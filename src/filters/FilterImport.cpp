/*
 * Builds the imports that are shown before an Apply. ImportFilterText reads the text and then
 * picks the targets. A file without Channel sections gives one import for the shown channel. Left
 * and right views with the same filters give one import for both channels. Otherwise each channel
 * with peaking filters of its own gets an import. Build copies the filters onto the steps and
 * compares the asked curve with the copied bands. FitImport can later add fitted bands,
 * ChosenBands picks between fitted and copied bands, and TargetGroups and TargetText turn a target
 * into groups and a label.
 */
#include "filters/FilterImport.h"

#include "files/RegularFile.h"
#include "filters/AskedCurve.h"
#include "filters/BandFitter.h"

namespace veltra::filters {

namespace {

// The text is taken by value and moved in only after AskedCurve has read it; moving it first would
// leave AskedCurve an emptied text.
FilterImport Build(ImportTarget target, FilterText text, const EqBands& current)
{
    FilterImport import;
    import.target = target;
    import.fit = FitFilters(text, current);
    import.response = CompareResponses(AskedCurve(text), TakenBands(import.fit));
    import.text = std::move(text);
    return import;
}

// Both views come from one file, so the same source lines mean the same filters. Peaking filters
// are also in shapes, so comparing shapes and notTaken lines covers them. Preamps are not
// compared.
bool SameFilters(const FilterText& a, const FilterText& b)
{
    if (a.shapes.size() != b.shapes.size() || a.notTaken.size() != b.notTaken.size())
        return false;
    for (std::size_t i = 0; i < a.shapes.size(); ++i)
        if (a.shapes[i].line != b.shapes[i].line)
            return false;
    for (std::size_t i = 0; i < a.notTaken.size(); ++i)
        if (a.notTaken[i].line != b.notTaken[i].line)
            return false;
    return true;
}

} // namespace

FilterImportResult ImportFilterText(std::string_view text, const ChannelBands& current,
                                    int shownGroup)
{
    FilterImportResult result;
    FilterTextResult read = ReadFilterText(text);
    if (!read.ok()) {
        result.error = std::move(read.error);
        return result;
    }
    const FilterText& whole = read.filters;
    // shownGroup indexes current directly, so it must be 0 or 1.
    if (!whole.channelSections) {
        result.imports.push_back(
            Build(ImportTarget::ShownChannel, whole, current[std::size_t(shownGroup)]));
        return result;
    }
    const FilterText left = whole.forChannel(ChannelLeft);
    const FilterText right = whole.forChannel(ChannelRight);
    // When both channels get the same filters, one import covers both, and the shown channel's
    // bands supply the frequency and Q of leftover bands.
    if (SameFilters(left, right)) {
        result.imports.push_back(
            Build(ImportTarget::BothChannels, left, current[std::size_t(shownGroup)]));
        return result;
    }
    // A channel without a peaking filter of its own is left as it is.
    if (!left.peaking.empty())
        result.imports.push_back(Build(ImportTarget::Ch1, left, current[0]));
    if (!right.peaking.empty())
        result.imports.push_back(Build(ImportTarget::Ch2, right, current[1]));
    return result;
}

FilterImportResult ImportFilterFile(const std::string& path, const ChannelBands& current,
                                    int shownGroup)
{
    const files::FileContent content = files::ReadRegularFile(path, MaxFilterTextBytes);
    // An oversized file gets the same message as ReadFilterText gives for oversized text.
    if (content.status == files::FileStatus::TooLarge)
        return {{}, std::string(FilterTextTooLarge)};
    if (!content.ok())
        return {{}, content.error};
    // The bytes are viewed, not copied; content lives until the import is built from them.
    const std::string_view text(reinterpret_cast<const char*>(content.bytes.data()),
                                content.bytes.size());
    return ImportFilterText(text, current, shownGroup);
}

void FitImport(FilterImport& import, const std::function<bool(double)>& progress)
{
    // The search starts from the copied bands. When progress returns false it stops and still
    // yields the best bands found, so fitted is set either way.
    const EqBands fitted = FitBands(import.response.asked, TakenBands(import.fit), progress);
    import.fitted = fitted;
    import.fittedResponse = CompareResponses(import.response.asked, fitted);
}

EqBands ChosenBands(const FilterImport& import, bool fitted)
{
    // The fit is used only when it was asked for and FitImport has already run; otherwise the copy
    // is stored.
    return fitted && import.fitted ? *import.fitted : TakenBands(import.fit);
}

std::vector<int> TargetGroups(ImportTarget target, int shownGroup, bool linked)
{
    switch (target) {
    case ImportTarget::Ch1:
        return {0};
    case ImportTarget::Ch2:
        return {1};
    case ImportTarget::BothChannels:
        return {0, 1};
    case ImportTarget::ShownChannel:
        break;
    }
    // A file naming no channel goes to both groups when the channels are linked.
    return linked ? std::vector<int>{0, 1} : std::vector<int>{shownGroup};
}

std::string TargetText(ImportTarget target, const std::string& shownName)
{
    switch (target) {
    case ImportTarget::Ch1:
        return "CH1 (the file's L section)";
    case ImportTarget::Ch2:
        return "CH2 (the file's R section)";
    case ImportTarget::BothChannels:
        return "CH1 and CH2 (the file's sections name both)";
    case ImportTarget::ShownChannel:
        break;
    }
    return shownName;
}

} // namespace veltra::filters
