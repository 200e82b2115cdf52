#include "scales/ResponseSection.h"

#include "scales/ValueTables.h"

#include <cmath>

namespace veltra {

namespace {

// The drawing uses single-precision pi for the equaliser and the evaluation, and a 15-digit
// pi for the crossovers; each is kept as it is so the curve matches the amplifier's.
constexpr double TwoPiSingle = 6.2831855f;
constexpr double PiSingle = 3.1415927f;
constexpr double PiPass = 3.14159265358979;
constexpr double EqSampleRate = 44100;
constexpr double PassSampleRate = 48000;
constexpr double EvaluationHalfRate = 22050;
constexpr double FirstOrderBase = 2.7; // not e: the amplifier's drawing uses 2.7
constexpr double PassDamping = 0.707;

} // namespace

ResponseSlot DesignPeakingSection(double frequencyHz, double gainDb, double q)
{
    const double a = std::pow(10.0, gainDb / 20.0);
    const double w0 = frequencyHz * TwoPiSingle / EqSampleRate;
    const double s = std::sin(w0);
    const double c = std::cos(w0);
    const double r = a < 1 ? (2 * a * q - s) / (2 * a * q + s) : (2 * q - s) / (2 * q + s);

    ResponseSlot slot;
    slot.b0 = ((1 + r) + a * (1 - r)) / 2;
    slot.b1 = -(1 + r) * c;
    slot.b2 = ((1 + r) - a * (1 - r)) / 2;
    slot.a1 = -(1 + r) * c;
    slot.a2 = r;
    if (a == 1) {
        // A flat band: numerator and denominator are the same polynomial, so the
        // section must contribute exactly 0 dB (the general formula leaves b0 and b2
        // a rounding step away from 1 and r, which low narrow bands magnify).
        slot.b0 = 1;
        slot.b2 = r;
    }
    return slot;
}

ResponseSlot EqBandSection(int frequencyIndex, int gainStep, int qIndex)
{
    return DesignPeakingSection(EqFrequency(frequencyIndex), EqGainDb(gainStep), EqQValue(qIndex));
}

ResponseSlot DesignPassSection(PassKind kind, double frequencyHz, int order)
{
    const double w0 = 2 * PiPass * frequencyHz / PassSampleRate;
    ResponseSlot slot;
    if (order <= 1) {
        const double p = std::pow(FirstOrderBase, -w0);
        if (kind == PassKind::HighPass) {
            slot.b0 = -p;
            slot.b1 = p;
        } else {
            slot.b0 = 1 - p;
        }
        slot.a1 = -p;
        return slot;
    }

    const double alpha = std::sin(w0) / (2 * PassDamping);
    const double c = std::cos(w0);
    const double n = 1 + alpha;
    slot.a1 = -2 * c / n;
    slot.a2 = (1 - alpha) / n;
    if (kind == PassKind::HighPass) {
        slot.b0 = (1 + c) / 2 / n;
        slot.b1 = -(1 + c) / n;
    } else {
        slot.b0 = (1 - c) / 2 / n;
        slot.b1 = (1 - c) / n;
    }
    slot.b2 = slot.b0;
    return slot;
}

ResponseSlot FlatSection()
{
    ResponseSlot slot;
    slot.b0 = 1;
    return slot;
}

double EvaluationAngle(double frequencyHz)
{
    return PiSingle * frequencyHz / EvaluationHalfRate;
}

double EvaluateSectionAt(const ResponseSlot& k, double cosW, double cos2W)
{
    const double n = k.b0 * k.b0 + k.b1 * k.b1 + k.b2 * k.b2 +
                     2 * (k.b0 * k.b1 + k.b1 * k.b2) * cosW + 2 * k.b0 * k.b2 * cos2W;
    const double d =
        1 + k.a1 * k.a1 + k.a2 * k.a2 + 2 * (k.a1 + k.a1 * k.a2) * cosW + 2 * k.a2 * cos2W;
    if (!(d > 0))
        return 0;
    const double ratio = n / d;
    if (!(ratio > 0) || !std::isfinite(ratio))
        return 0;
    return 10 * std::log10(ratio);
}

double EvaluateSection(const ResponseSlot& slot, double frequencyHz)
{
    const double w = EvaluationAngle(frequencyHz);
    return EvaluateSectionAt(slot, std::cos(w), std::cos(2 * w));
}

} // namespace veltra
