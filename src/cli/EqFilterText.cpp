#include "cli/EqFilterText.h"

#include "device/ValueCodec.h"
#include "filters/FilterWriter.h"
#include "scales/NumberText.h"
#include "scales/ValueFormats.h"

namespace veltra::cli {
namespace {

std::string Pad(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

std::string Asked(const filters::BandFit& band)
{
    return PlainNumberText(band.askedFrequencyHz) + " Hz, " + FormatFixed(band.askedGainDb, 1) +
           " dB, Q " + FormatFixed(band.askedQ, 2);
}

} // namespace

std::string ImportReport(const filters::FilterImport& import)
{
    std::string text;
    for (std::size_t b = 0; b < import.fit.bands.size(); ++b) {
        const filters::BandFit& band = import.fit.bands[b];
        const EqBandValues& taken = band.taken;
        text += "band " + Pad(std::to_string(b + 1), 2) + "  " +
                Pad(EqFrequencyText(taken.frequency), 5) + " Hz  " +
                Pad(EqGainText(taken.gain - codec::kGainZero), 5) + " dB  Q " +
                Pad(EqQText(taken.q), 5);
        if (!band.fromFile())
            text += "  not in the file: 0 dB";
        else
            text += "  line " + std::to_string(band.line) + ": " + Asked(band);
        if (band.clamped.any())
            text += " (beyond the amplifier's range, held at its end)";
        text += "\n";
    }
    for (const filters::NotTakenFilter& f : import.text.notTaken)
        text += "line " + std::to_string(f.line) + ": " + f.type +
                " filter left out (the bands are peaking filters)\n";
    for (const filters::PreampLine& p : import.text.preamps)
        text += "line " + std::to_string(p.line) + ": preamp " + FormatFixed(p.gainDb, 1) +
                " dB not applied (the bands have no overall gain)\n";
    text += "largest difference from the file's curve: " +
            FormatFixed(import.response.largestDifferenceDb, 1) + " dB at " +
            FormatFixed(import.response.largestAtHz(), 0) + " Hz\n";
    return text;
}

std::string ExportText(const GroupParameters& channel, const std::string& format)
{
    const bool bypassed = channel.eqBypass == 1;
    return format == "apo" ? filters::WriteApoFilters(channel.bands, bypassed)
                           : filters::WriteRewFilters(channel.bands, bypassed);
}

} // namespace veltra::cli
