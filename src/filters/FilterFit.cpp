/*
 * Turns a file's peaking filters into stored band values. FitFilters first decides how filters
 * meet bands: filter n goes to band n only when the file numbers exactly one filter per band in
 * order, and otherwise the filters are stably sorted by frequency and fill bands from the first.
 * FitOne puts each filter's values on their nearest steps and separately marks the values that lay
 * beyond the range. Bands with no filter go through Flattened, which keeps the current frequency
 * and Q at 0 dB. TakenBands copies out the resulting values.
 */
#include "filters/FilterFit.h"

#include "device/ValueCodec.h"
#include "scales/ValueConversions.h"
#include "scales/ValueTables.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace veltra::filters {

namespace {

// These limits only set the clamp marks; the stepping itself is done by the conversion functions
// in FitOne.
constexpr double MinQ = 0.65;  // Q index 4, the lowest the band editor keeps
constexpr double MaxQ = 10.25; // Q index 100
constexpr double MaxGainDb = 10;

bool DescribesEveryBand(const FilterText& text)
{
    // filterLines counts every filter line, OFF and "None" ones included, so one such line is
    // enough to rule out band-for-band placement.
    if (text.filterLines != layout::kBandCount ||
        text.peaking.size() != std::size_t(layout::kBandCount))
        return false;
    for (std::size_t i = 0; i < text.peaking.size(); ++i)
        if (text.peaking[i].number != int(i) + 1)
            return false;
    return true;
}

BandFit FitOne(const AskedFilter& filter)
{
    BandFit band;
    band.line = filter.line;
    band.askedFrequencyHz = filter.frequencyHz;
    band.askedGainDb = filter.gainDb;
    band.askedQ = filter.q;
    band.taken.frequency = std::uint8_t(BandFrequencyIndex(filter.frequencyHz));
    band.taken.gain = codec::GainByte(GainStepFromDb(filter.gainDb));
    band.taken.q = std::uint8_t(BandQIndex(filter.q));
    // The marks compare the values as written, not the stepped ones: a gain of 10.1 dB is marked,
    // 10 dB is not.
    band.clamped.frequency = filter.frequencyHz < FrequencyTable[EqFrequencyIndexMin] ||
                             filter.frequencyHz > FrequencyTable[EqFrequencyIndexMax];
    band.clamped.gain = std::fabs(filter.gainDb) > MaxGainDb;
    band.clamped.q = filter.q < MinQ || filter.q > MaxQ;
    return band;
}

// A band the file leaves alone: flat, with its place and width kept.
BandFit Flattened(const EqBandValues& current)
{
    BandFit band;
    band.askedFrequencyHz = EqFrequency(current.frequency);
    band.askedQ = EqQValue(current.q);
    // line stays 0, so fromFile() is false for this band.
    band.taken = {codec::kGainZero, current.frequency, current.q};
    return band;
}

} // namespace

FilterFit FitFilters(const FilterText& text, const EqBands& current)
{
    FilterFit fit;
    fit.bandForBand = DescribesEveryBand(text);
    std::vector<AskedFilter> filters = text.peaking;
    // A stable sort keeps file order between filters of equal frequency.
    if (!fit.bandForBand)
        std::stable_sort(filters.begin(), filters.end(),
                         [](const AskedFilter& a, const AskedFilter& b) {
                             return a.frequencyHz < b.frequencyHz;
                         });
    for (std::size_t b = 0; b < fit.bands.size(); ++b)
        fit.bands[b] = b < filters.size() ? FitOne(filters[b]) : Flattened(current[b]);
    return fit;
}

EqBands TakenBands(const FilterFit& fit)
{
    EqBands bands{};
    for (std::size_t b = 0; b < bands.size(); ++b)
        bands[b] = fit.bands[b].taken;
    return bands;
}

} // namespace veltra::filters
