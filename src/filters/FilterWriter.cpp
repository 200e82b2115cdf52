/*
 * Turns a channel's equaliser bands into filter text in one of two layouts. TextsOf renders each
 * band's number, table frequency and gain once, and the two writers add their own spacing and Q
 * precision around those texts. WriteChannelFilters picks the layout from the format string.
 * BypassNote carries the bypass state as a comment line, so the bands themselves are written
 * unchanged whether the equaliser is on or not.
 */
#include "filters/FilterWriter.h"

#include "device/ValueCodec.h"
#include "scales/NumberText.h"
#include "scales/ValueTables.h"

#include <cstdio>

namespace veltra::filters {

namespace {

struct BandTexts
{
    std::string number;
    std::string frequency;
    std::string gain;
};

// Band numbers are 1-based: index 0 writes "1". The gain goes through the codec's step conversion
// before the table lookup, so the text shows the step value with one decimal.
BandTexts TextsOf(std::size_t band, const EqBandValues& values)
{
    return {std::to_string(band + 1), PlainNumberText(EqFrequency(values.frequency)),
            FormatFixed(EqGainDb(codec::GainStep(values.gain)), 1)};
}

// A bypassed equaliser's bands are still its settings: they are written as they are, so that
// an import of the file sets them back, and the switch is told in a comment the reader skips.
std::string BypassNote(bool bypassed)
{
    return bypassed ? "# The equaliser is bypassed: these bands are not heard until it is switched "
                      "on.\n"
                    : "";
}

} // namespace

std::string WriteRewFilters(const EqBands& bands, bool bypassed)
{
    std::string text = "Filter Settings file\n\nEqualiser: Generic\n" + BypassNote(bypassed);
    for (std::size_t b = 0; b < bands.size(); ++b) {
        const BandTexts t = TextsOf(b, bands[b]);
        char number[8];
        // %2s right-aligns the number in two columns, so band 1 gives "Filter  1:" and band 11
        // gives "Filter 11:", as the padded layout expects.
        std::snprintf(number, sizeof number, "%2s", t.number.c_str());
        text += "Filter " + std::string(number) + ": ON  PK       Fc " + t.frequency +
                " Hz  Gain " + t.gain + " dB  Q " + FormatFixed(EqQValue(bands[b].q), 3) + "\n";
    }
    return text;
}

std::string WriteApoFilters(const EqBands& bands, bool bypassed)
{
    std::string text = BypassNote(bypassed);
    for (std::size_t b = 0; b < bands.size(); ++b) {
        const BandTexts t = TextsOf(b, bands[b]);
        text += "Filter " + t.number + ": ON PK Fc " + t.frequency + " Hz Gain " + t.gain +
                " dB Q " + FormatFixed(EqQValue(bands[b].q), 2) + "\n";
    }
    return text;
}

std::string WriteChannelFilters(const GroupParameters& channel, std::string_view format)
{
    const bool bypassed = channel.eqBypass == 1;
    // Only the exact, case-sensitive "apo" selects the system-equaliser layout; any other string,
    // the empty one included, writes the room-measurement layout.
    return format == "apo" ? WriteApoFilters(channel.bands, bypassed)
                           : WriteRewFilters(channel.bands, bypassed);
}

} // namespace veltra::filters
