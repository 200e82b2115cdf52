/*
 * Evaluates the amplifier's band sections on the comparison grid. GridAngles works out the cosine
 * of each grid point's angle and of twice that angle once, on first use. SectionCurve hands those
 * stored values to EvaluateSectionAt for every point. BandsCurve builds each band's section
 * through BandSection and adds the eleven curves point by point.
 */
#include "filters/BandsCurve.h"

#include "device/ValueCodec.h"

#include <cmath>

namespace veltra::filters {

namespace {

// Holds cos w and cos 2w for each grid point, so evaluating many sections during a fit never
// repeats the trigonometry.
struct GridAngles
{
    std::array<double, CurvePointCount> cosW{};
    std::array<double, CurvePointCount> cos2W{};

    GridAngles()
    {
        for (int p = 0; p < CurvePointCount; ++p) {
            const double w = EvaluationAngle(CurveFrequency(p));
            cosW[std::size_t(p)] = std::cos(w);
            cos2W[std::size_t(p)] = std::cos(2 * w);
        }
    }
};

const GridAngles& Angles()
{
    // A function-local static is built once, on the first call, and C++ runs that construction
    // only once even when first calls overlap.
    static const GridAngles angles;
    return angles;
}

} // namespace

CurveDb SectionCurve(const ResponseSlot& section)
{
    const GridAngles& a = Angles();
    CurveDb curve{};
    for (std::size_t p = 0; p < curve.size(); ++p)
        curve[p] = EvaluateSectionAt(section, a.cosW[p], a.cos2W[p]);
    return curve;
}

ResponseSlot BandSection(const EqBandValues& band)
{
    // The stored gain is a byte, so codec::GainStep turns it back into the step that EqBandSection
    // takes.
    return EqBandSection(band.frequency, codec::GainStep(band.gain), band.q);
}

CurveDb BandsCurve(const EqBands& bands)
{
    // Starts at 0 dB in every point; adding the sections' dB values gives the cascade's total,
    // because the dB of a product of gains is the sum of their dB.
    CurveDb sum{};
    for (const EqBandValues& band : bands) {
        const CurveDb one = SectionCurve(BandSection(band));
        for (std::size_t p = 0; p < sum.size(); ++p)
            sum[p] += one[p];
    }
    return sum;
}

} // namespace veltra::filters
