#include "filters/FitResponse.h"

#include "device/ValueCodec.h"
#include "scales/ResponseSection.h"

#include <cmath>

namespace veltra::filters {

FitResponse CompareResponses(const FilterFit& fit)
{
    FitResponse response;
    for (std::size_t b = 0; b < fit.bands.size(); ++b) {
        const BandFit& band = fit.bands[b];
        const int slot = EqSlotFirst + int(b);
        StoreSection(response.askedSlots, slot,
                     DesignPeakingSection(band.askedFrequencyHz, band.askedGainDb, band.askedQ));
        StoreSection(
            response.takenSlots, slot,
            EqBandSection(band.taken.frequency, band.taken.gain - codec::kGainZero, band.taken.q));
    }
    response.asked = SumResponse(response.askedSlots);
    response.taken = SumResponse(response.takenSlots);
    for (int k = 1; k <= ResponsePointCount; ++k) {
        const auto i = std::size_t(k - 1);
        const double difference = std::fabs(double(response.asked[i]) - double(response.taken[i]));
        if (difference > response.largestDifferenceDb) {
            response.largestDifferenceDb = difference;
            response.largestAtPoint = k;
        }
    }
    return response;
}

} // namespace veltra::filters
