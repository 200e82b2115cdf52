/*
 * Builds the plain-text report of one filter import: a line per band, then sentences on what was
 * not taken, preamp lines, zeroed bands and the largest response difference.
 */
#include "cli/EqFilterText.h"

#include "filters/FitReport.h"

namespace veltra::cli {
namespace {

std::string Pad(std::string text, std::size_t width)
{
    // Pads on the left: "7" with width 2 becomes " 7"; longer text is left unchanged.
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

void AddSentence(std::string& text, const std::string& sentence)
{
    // Empty sentences are skipped, so absent notes leave no blank lines.
    if (!sentence.empty())
        text += sentence + "\n";
}

} // namespace

std::string ImportReport(const filters::FilterImport& import)
{
    const bool fitted = import.fitted.has_value();
    std::string text;
    for (std::size_t b = 0; b < import.fit.bands.size(); ++b) {
        const filters::BandFit& band = import.fit.bands[b];
        text += "band " + Pad(std::to_string(b + 1), 2) + "  ";
        // When the import was fitted, the fitted band comes first and the plain copy follows after
        // "copy:".
        if (fitted)
            text += filters::BandText((*import.fitted)[b]) + "   copy: ";
        text += filters::TakenText(band) + "   file: " + filters::AskedText(band);
        const std::string marks = filters::MarksText(band);
        text += (marks.empty() ? "" : " (" + marks + ")") + std::string("\n");
    }
    AddSentence(text, filters::NotTakenText(import.text));
    AddSentence(text, filters::PreampText(import.text));
    AddSentence(text, filters::ZeroedText(filters::ChosenBands(import, fitted), import.text));
    // The label depends on whether the fitted bands are also reported, which happens in the next
    // sentence.
    AddSentence(text, filters::DifferenceText(import.response, fitted ? "Copied bands, largest "
                                                                        "difference from the file"
                                                                      : "Largest difference "
                                                                        "from the file"));
    if (fitted)
        AddSentence(text, filters::DifferenceText(import.fittedResponse,
                                                  "Fitted bands, largest difference from the "
                                                  "file"));
    return text;
}

} // namespace veltra::cli
