/*
 * Assembles the whole import report from the sentence builders of FitReport. An optional first
 * line names the channel sections, then one line per band follows. After those come the not-taken,
 * preamp, zeroed and difference sentences, each left out when empty. When the import holds fitted
 * bands, each band line and the difference sentences show both the fitted and the copied values.
 */
#include "filters/ImportReport.h"

#include "filters/FitReport.h"

namespace veltra::filters {
namespace {

std::string Pad(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

void AddSentence(std::string& text, const std::string& sentence)
{
    if (!sentence.empty())
        text += sentence + "\n";
}

} // namespace

std::string ChannelsName(const std::vector<int>& groups)
{
    // groups[0] is read for any size but 2, so the list needs at least one entry; {1} gives "CH2".
    return groups.size() == 2 ? std::string("CH1 and CH2") : "CH" + std::to_string(groups[0] + 1);
}

std::string ImportReport(const FilterImport& import, const std::vector<int>& targets)
{
    const bool fitted = import.fitted.has_value();
    std::string text;
    if (import.target != ImportTarget::ShownChannel)
        text += "The file's channel sections: " + TargetText(import.target, ChannelsName(targets)) +
                "\n";
    for (std::size_t b = 0; b < import.fit.bands.size(); ++b) {
        const BandFit& band = import.fit.bands[b];
        text += "band " + Pad(std::to_string(b + 1), 2) + "  ";
        // With fitted bands the line reads the fitted values first, then "copy:" with the taken
        // values, then "file:" with what the file asked.
        if (fitted)
            text += BandText((*import.fitted)[b]) + "   copy: ";
        text += TakenText(band) + "   file: " + AskedText(band);
        const std::string marks = MarksText(band);
        text += (marks.empty() ? "" : " (" + marks + ")") + std::string("\n");
    }
    AddSentence(text, NotTakenText(import.text));
    AddSentence(text, PreampText(import.text));
    AddSentence(text, ZeroedText(ChosenBands(import, fitted), import.text));
    AddSentence(text, DifferenceText(import.response, fitted ? "Copied bands, largest "
                                                               "difference from the file"
                                                             : "Largest difference "
                                                               "from the file"));
    if (fitted)
        AddSentence(text, DifferenceText(import.fittedResponse,
                                         "Fitted bands, largest difference from the "
                                         "file"));
    return text;
}

} // namespace veltra::filters
