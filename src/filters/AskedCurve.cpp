/*
 * Turns each asked shape into biquad coefficients with the cookbook formulas, evaluates each
 * section's magnitude on the 301-point logarithmic grid and adds the dB figures, which is how the
 * responses of cascaded sections combine.
 */
#include "filters/AskedCurve.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace veltra::filters {

namespace {

Biquad Shelf(const AskedShape& s, double w0, bool low)
{
    // a is the square root of the linear gain: +6 dB gives 10^0.15 ≈ 1.41. A positive slope uses
    // the shelf-slope form of alpha and otherwise the shape's Q is used; at slope 1 the root
    // reduces to sqrt(2).
    const double a = std::pow(10.0, s.gainDb / 40);
    const double sn = std::sin(w0);
    const double c = std::cos(w0);
    const double alpha =
        s.slope > 0 ? sn / 2 * std::sqrt((a + 1 / a) * (1 / s.slope - 1) + 2) : sn / (2 * s.q);
    const double root = 2 * std::sqrt(a) * alpha;
    // The high shelf is the low shelf with cos w0 mirrored.
    const double m = low ? 1 : -1;
    Biquad q;
    q.b0 = a * ((a + 1) - m * (a - 1) * c + root);
    q.b1 = m * 2 * a * ((a - 1) - m * (a + 1) * c);
    q.b2 = a * ((a + 1) - m * (a - 1) * c - root);
    q.a0 = (a + 1) + m * (a - 1) * c + root;
    q.a1 = -m * 2 * ((a - 1) + m * (a + 1) * c);
    q.a2 = (a + 1) + m * (a - 1) * c - root;
    return q;
}

} // namespace

Biquad DesignBiquad(const AskedShape& s, double sampleRateHz)
{
    // w0 is the centre or corner in radians per sample: 1 kHz at 48 kHz gives about 0.131.
    const double w0 = 2 * std::numbers::pi * s.frequencyHz / sampleRateHz;
    const double sn = std::sin(w0);
    const double c = std::cos(w0);
    // A Q of 0 or less gives alpha 0, which makes the peaking numerator equal its denominator, so
    // that section is flat.
    const double alpha = s.q > 0 ? sn / (2 * s.q) : 0;
    Biquad q;
    switch (s.kind) {
    case ShapeKind::Peaking: {
        const double a = std::pow(10.0, s.gainDb / 40);
        q = {1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a};
        break;
    }
    case ShapeKind::LowShelf:
        return Shelf(s, w0, true);
    case ShapeKind::HighShelf:
        return Shelf(s, w0, false);
    case ShapeKind::LowPass:
        q = {(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha};
        break;
    case ShapeKind::HighPass:
        q = {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
        break;
    case ShapeKind::LowPass1:
    case ShapeKind::HighPass1: {
        // First order by the bilinear transform with the corner prewarped.
        const double k = std::tan(w0 / 2);
        q = s.kind == ShapeKind::LowPass1 ? Biquad{k, k, 0, k + 1, k - 1, 0}
                                          : Biquad{1, -1, 0, k + 1, k - 1, 0};
        break;
    }
    case ShapeKind::Notch:
        q = {1, -2 * c, 1, 1 + alpha, -2 * c, 1 - alpha};
        break;
    case ShapeKind::BandPass: // constant 0 dB peak gain
        q = {alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha};
        break;
    case ShapeKind::AllPass:
        q = {1 - alpha, -2 * c, 1 + alpha, 1 + alpha, -2 * c, 1 - alpha};
        break;
    }
    return q;
}

double BiquadDb(const Biquad& q, double frequencyHz, double sampleRateHz)
{
    // z1 is e^(-jw), the z^-1 of the transfer function at f.
    const std::complex<double> z1 =
        std::polar(1.0, -2 * std::numbers::pi * frequencyHz / sampleRateHz);
    const std::complex<double> z2 = z1 * z1;
    const double ratio = std::abs((q.b0 + q.b1 * z1 + q.b2 * z2) / (q.a0 + q.a1 * z1 + q.a2 * z2));
    // A perfect notch at a grid point: a deep figure rather than minus infinity.
    return 20 * std::log10(std::max(ratio, 1e-6));
}

double CurveFrequency(int point)
{
    // Point 0 is 20 Hz, 100 is 200 Hz and 300 is 20 kHz: a hundred points per decade.
    return 20 * std::pow(10.0, point / 100.0);
}

CurveDb AskedCurve(const FilterText& text)
{
    // An empty shape list leaves every point at 0 dB.
    CurveDb sum{};
    for (const AskedShape& shape : text.shapes) {
        const Biquad q = DesignBiquad(shape, text.sampleRateHz);
        for (int p = 0; p < CurvePointCount; ++p)
            sum[std::size_t(p)] += BiquadDb(q, CurveFrequency(p), text.sampleRateHz);
    }
    return sum;
}

} // namespace veltra::filters
