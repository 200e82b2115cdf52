#pragma once

// The sentences an import is shown with, the same in the window's preview and on the command
// line: per band what was asked and what is taken, the marks, the filters not taken, the preamp
// and the largest difference.

#include "filters/FilterImport.h"

#include <string>
#include <string_view>

namespace veltra::filters {

// "100 Hz  -3 dB  Q 1.41" as the file wrote it; "not in the file" for a band the file leaves.
std::string AskedText(const BandFit& band);
// "100 Hz  -3.0 dB  Q 1.45" as the band will hold it.
std::string TakenText(const BandFit& band);
std::string BandText(const EqBandValues& band);
// "gain out of range, Q out of range"; empty when nothing was held at a range end.
std::string MarksText(const BandFit& band);
// "Not taken: line 8 (LS 12dB), line 12 (HS)."; empty when every filter was taken. Types the
// asked curve cannot hold and filters for channels the amplifier lacks are named too.
std::string NotTakenText(const FilterText& text);
// "Set to 0 dB: band 4, 5, 6." naming every band the import sets flat, and the OFF filters that
// take no band; empty when no band is set to 0 dB.
std::string ZeroedText(const EqBands& bands, const FilterText& text);
// "Preamp -6 dB (line 6) is not applied: the bands have no overall gain."; empty without one.
std::string PreampText(const FilterText& text);
// "Largest difference from the file: 2.61 dB at 147 Hz (20 Hz to 20 kHz)."
std::string DifferenceText(const FitResponse& response,
                           std::string_view what = "Largest difference from the file");

} // namespace veltra::filters
