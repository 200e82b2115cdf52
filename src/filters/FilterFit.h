#pragma once

// Fitting a file's peaking filters onto the amplifier's eleven bands. The bands sit on a fixed
// grid (FrequencyTable indices 17..255, gain in 0.2 dB steps within +-10 dB, Q index 4..100 =
// 0.65..10.25), so every value goes to its step by the rule typing uses (BandFrequencyIndex,
// GainStepFromDb, BandQIndex); a value beyond the grid is held at its
// end and marked, so the user sees which filters the amplifier cannot follow.

#include "device/ChannelParameters.h"
#include "filters/FilterText.h"

#include <array>

namespace veltra::filters {

using EqBands = std::array<EqBandValues, layout::kBandCount>;

// Which of a band's values were beyond the amplifier's range and held at its end.
struct ClampMarks
{
    bool frequency = false;
    bool gain = false;
    bool q = false;

    bool any() const { return frequency || gain || q; }
};

struct BandFit
{
    int line = 0; // line of the filter the band takes; 0: none, the band is set to 0 dB
    double askedFrequencyHz = 0;
    double askedGainDb = 0;
    double askedQ = 0;
    EqBandValues taken; // as the image stores it: gain byte (step + 50), frequency index, Q index
    ClampMarks clamped;

    bool fromFile() const { return line != 0; }
};

struct FilterFit
{
    std::array<BandFit, layout::kBandCount> bands{};
    // The file named every band ("Filter 1:" .. "Filter 11:", all active peaking filters, as our
    // own export writes them), so filter n went to band n. Otherwise the filters went to bands
    // 1..N in order of frequency.
    bool bandForBand = false;
};

// Fits the file's peaking filters. Bands left over keep their frequency and Q from `current` and
// get 0 dB. Filters beyond the eleventh are left out (the reader refuses such a file).
FilterFit FitFilters(const FilterText& text, const EqBands& current);

// The bands an Apply stores: every band's taken values.
EqBands TakenBands(const FilterFit& fit);

} // namespace veltra::filters
