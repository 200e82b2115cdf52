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

BandTexts TextsOf(std::size_t band, const EqBandValues& values)
{
    return {std::to_string(band + 1), PlainNumberText(EqFrequency(values.frequency)),
            FormatFixed(EqGainDb(values.gain - codec::kGainZero), 1)};
}

} // namespace

std::string WriteRewFilters(const EqBands& bands, bool bypassed)
{
    std::string text = "Filter Settings file\n\nEqualiser: Generic\n";
    for (std::size_t b = 0; b < bands.size(); ++b) {
        const BandTexts t = TextsOf(b, bands[b]);
        char number[8];
        std::snprintf(number, sizeof number, "%2s", t.number.c_str());
        text += "Filter " + std::string(number) + (bypassed ? ": OFF " : ": ON  ") +
                "PK       Fc " + t.frequency + " Hz  Gain " + t.gain + " dB  Q " +
                FormatFixed(EqQValue(bands[b].q), 3) + "\n";
    }
    return text;
}

std::string WriteApoFilters(const EqBands& bands, bool bypassed)
{
    std::string text;
    for (std::size_t b = 0; b < bands.size(); ++b) {
        const BandTexts t = TextsOf(b, bands[b]);
        text += "Filter " + t.number + (bypassed ? ": OFF" : ": ON") + " PK Fc " + t.frequency +
                " Hz Gain " + t.gain + " dB Q " + FormatFixed(EqQValue(bands[b].q), 2) + "\n";
    }
    return text;
}

} // namespace veltra::filters
