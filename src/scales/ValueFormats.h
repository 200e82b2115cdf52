#pragma once

// The texts the controls, captions, band list and graph read-outs show for each value.
// "Text" is the bare value as in an entry box; "Caption" adds the unit suffix used in labels
// and the band list.

#include <string>

namespace veltra {

// Equaliser band.
std::string EqFrequencyText(int index);    // table entry, "1000"
std::string EqFrequencyCaption(int index); // "1000(Hz)"
std::string EqGainText(int gainStep);      // step x 0.2 as "0.0", "-2.4"
std::string EqGainCaption(int gainStep);   // "-2.4(dB)"
std::string EqQText(int qIndex);           // q / 10 + 0.25 as "0.00", "0.65"
std::string EqQCaption(int qIndex);        // "0.65(Q)"
std::string EqQDragText(int qIndex);       // graph read-out while a side handle moves, "0.65(Oct)"

// Crossover corners: table entry and "(Hz)", "1025(Hz)".
std::string HighPassCaption(int cornerIndex);
std::string LowPassCaption(int cornerIndex);

// Crossover slope list entries, index 0..3. The low-pass list writes its third entry with a
// trailing blank, and the list text is kept exactly as shown.
std::string HighPassSlopeText(int slopeIndex);
std::string LowPassSlopeText(int slopeIndex);

// Limiter.
std::string ThresholdCaption(int value); // value - 75, "-30(dB)"
std::string AttackCaption(int index);    // "1(ms)"
std::string ReleaseCaption(int index);   // "10(ms)"
std::string RatioCaption(int index);     // "1.41(:1)"
std::string KneeCaption(int value);      // value / 10 as "0.0", "0.0(dB)"

// Master volume, output volume and delay: the number in the format "0" (12.5 -> "13").
std::string WholeNumberText(double value);

// Pink-noise level: value - 60 in the format "0".
std::string PinkNoiseLevelText(int value);

} // namespace veltra
