#pragma once

#include <span>

// Typed values and corner frequencies to the indices the amplifier stores. All of these round
// ties to the even neighbour.

namespace veltra {

// Equaliser index of a typed frequency: (log10 f - log10 20) / (3/256), limited to 0..255.
// The band editor checks 31.5..20000 Hz first, which keeps the result at 17 or more.
int LogFrequencyIndex(double frequencyHz);

// Corner byte of a crossover frequency: (log10 f - 1.301) / 0.01171875, limited to 0..255.
// The constant is 1.301, not log10 20, so the bytes match the amplifier's own placement.
// It places the filter handle on the graph and is the base index into FrequencyTable for the
// filter's drawn sections.
int CornerByte(double frequencyHz);
int HighPassCornerByte(int cornerIndex);
int LowPassCornerByte(int cornerIndex);

// Index first..last of the table entry nearest to a value, measured on the
// scale's own logarithmic spacing (every table here holds positive values); a
// tie goes to the lower index.
int NearestTableIndex(std::span<const double> table, int first, int last, double value);

// Gain step of a typed gain in dB: dB x 5, limited to -50..50.
int GainStepFromDb(double gainDb);

// Q index of a typed Q: (Q - 0.25) x 10, limited to 0..100.
int QIndexFromQ(double q);

// The one rule by which a band takes a frequency and a Q, whether typed into the band editor,
// set from the command line or read from a filter file: a frequency a step shows is that step,
// any other goes by LogFrequencyIndex (17..255); the Q index of the typed Q kept within the
// range a band holds once it is edited (4..100 = 0.65..10.25).
int BandFrequencyIndex(double frequencyHz);
int BandQIndex(double q);

} // namespace veltra
