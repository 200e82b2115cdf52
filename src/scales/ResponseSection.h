#pragma once

// One biquad section of the response graph: how equaliser bands and crossover filters are
// modelled, and the section's magnitude in dB at one frequency. The coefficients follow the
// amplifier's own drawing, constants and sample rates included, so the curve looks the same.

namespace veltra {

// (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2). All zeros contributes 0 dB everywhere.
struct ResponseSlot
{
    double b0 = 0;
    double a1 = 0;
    double b1 = 0;
    double a2 = 0;
    double b2 = 0;

    friend bool operator==(const ResponseSlot&, const ResponseSlot&) = default;
};

enum class PassKind
{
    LowPass = 0,
    HighPass = 1,
};

// Equaliser band at 44100 Hz: gain at F exactly 10^(G/20); a cut narrows with its depth as well
// as with Q.
ResponseSlot DesignPeakingSection(double frequencyHz, double gainDb, double q);

// The same from a band's stored values: FrequencyTable index, gain step (-50..50), Q index.
ResponseSlot EqBandSection(int frequencyIndex, int gainStep, int qIndex);

// Crossover section at 48000 Hz, 0 dB pass band. Order 1 is a one-pole section; any higher order
// (2 or 4) is the same single second-order Butterworth-like section.
ResponseSlot DesignPassSection(PassKind kind, double frequencyHz, int order);

// b0 = 1, everything else 0: contributes 0 dB.
ResponseSlot FlatSection();

// Magnitude in dB at f, always evaluated at 44100 Hz. A ratio that is zero, negative or not
// finite (all-zero slot, rounding at a perfect notch, a pole on the unit circle) gives 0 dB, so
// one odd section can never poison the whole curve.
double EvaluateSection(const ResponseSlot& slot, double frequencyHz);

// The same with cos w and cos 2w already known; used by the fixed evaluation grid.
double EvaluateSectionAt(const ResponseSlot& slot, double cosW, double cos2W);

// The angle EvaluateSection uses for a frequency.
double EvaluationAngle(double frequencyHz);

} // namespace veltra
