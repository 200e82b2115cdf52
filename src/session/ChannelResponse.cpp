/*
 * Computes a channel's response on the graph's grid. It starts every slot flat, writes one section
 * per equaliser band unless the equaliser is bypassed, applies both crossover curves, then sums
 * the slots and pairs each sum with its grid frequency.
 */
#include "session/ChannelResponse.h"

#include "device/ValueCodec.h"
#include "scales/FilterCurve.h"
#include "scales/ResponseCurve.h"

namespace veltra {

std::array<ResponsePoint, 300> ChannelResponse(const GroupParameters& channel)
{
    static_assert(ResponsePointCount == 300);
    ResponseSlots slots{};
    // Flattening every slot first is what makes a bypassed equaliser add nothing.
    FlattenSlots(slots, 0, ResponseSlotCount - 1);
    // Only the value 1 counts as bypassed, so any other value draws the bands.
    if (channel.eqBypass != 1)
        for (int b = 0; b < layout::kBandCount; ++b) {
            const EqBandValues& band = channel.bands[std::size_t(b)];
            StoreSection(slots, EqSlotFirst + b,
                         EqBandSection(band.frequency, codec::GainStep(band.gain), band.q));
        }
    for (PassKind kind : {PassKind::HighPass, PassKind::LowPass}) {
        const CrossoverValues& filter =
            kind == PassKind::HighPass ? channel.highPass : channel.lowPass;
        // A bypassed filter is not skipped here; its bypass is passed to the plan, always with the
        // cause SwitchedOn.
        ApplyFilterCurve(slots, kind,
                         PlanFilterCurve(kind, filter.slope, filter.corner, filter.bypassed(),
                                         FilterRedrawCause::SwitchedOn));
    }
    const ResponseSums sums = SumResponse(slots);
    std::array<ResponsePoint, 300> points{};
    // The grid counts from 1, so point k = 1 is stored at index 0 and k = 300 at index 299.
    for (int k = 1; k <= ResponsePointCount; ++k)
        points[std::size_t(k - 1)] = {GridFrequency(k), double(sums[std::size_t(k - 1)])};
    return points;
}

} // namespace veltra
