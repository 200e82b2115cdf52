#pragma once

// Reading the filter lists that room-measurement programs export as text. Two layouts are read:
//
//   Filter  1: ON  PK       Fc   100.0 Hz  Gain  -3.0 dB  Q  1.410     (numbered, padded)
//   Filter: ON PK Fc 100 Hz Gain -3 dB Q 1.41                          (unnumbered)
//   Filter 1: ON PK Fc 100 Hz Gain -3 dB BW Oct 0.5                    (bandwidth for Q)
//   Preamp: -6 dB
//
// Other lines (titles, notes, other commands) and "#" comments are passed over. Keywords and units
// are matched without regard to case; numbers use a decimal point whatever the locale. Only
// peaking (PK) filters can become amplifier bands; the others are listed with their line numbers
// so the user knows what was left out. Any unreadable value refuses the whole text: an import
// either takes a file as a whole or changes nothing.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace veltra::filters {

// Texts above this size are refused; real filter files are a few kilobytes.
inline constexpr std::size_t MaxFilterTextBytes = 1024 * 1024;
inline constexpr std::string_view FilterTextTooLarge =
    "The file is larger than 1 MiB; filter files are far smaller.";

// Centre frequencies a peaking filter may ask for.
inline constexpr double MinFilterFrequencyHz = 1;
inline constexpr double MaxFilterFrequencyHz = 100000;

// Gains a peaking filter may ask for. Beyond this the band maths overflows; no measurement
// program asks for anything near it.
inline constexpr double MaxFilterGainDb = 100;

// An active peaking filter as the file writes it (Q converted from a bandwidth where needed).
struct AskedFilter
{
    int line = 0;   // 1-based line of the text
    int number = 0; // the "Filter n:" number, 0 when the line has none
    double frequencyHz = 0;
    double gainDb = 0;
    double q = 0;
};

// An active filter of a type the amplifier's bands cannot take ("LS", "HS 12dB", "Modal", ...).
struct NotTakenFilter
{
    int line = 0;
    std::string type;
};

// A "Preamp:" line: reported to the user, never applied (the bands have no overall gain).
struct PreampLine
{
    int line = 0;
    double gainDb = 0;
};

struct FilterText
{
    std::vector<AskedFilter> peaking; // in the order of the text
    std::vector<NotTakenFilter> notTaken;
    std::vector<PreampLine> preamps;
    int filterLines = 0; // every "Filter:" line, whatever its state and type
};

struct FilterTextResult
{
    FilterText filters; // empty unless ok()
    std::string error;  // a sentence for the user, naming the line where there is one

    bool ok() const { return error.empty(); }
};

// Reads a whole filter text. Refused: binary content, more than MaxFilterTextBytes, a text with
// no filter line at all or no active peaking filter, an unreadable or non-finite number, a peaking
// filter without gain or without Q/bandwidth, a centre frequency outside 1 Hz..100 kHz, a gain
// beyond +-100 dB, a Q or bandwidth that is not above 0, and more peaking filters than the
// amplifier has bands.
FilterTextResult ReadFilterText(std::string_view text);

// Q of a peaking filter given by its bandwidth in octaves.
double QFromOctaves(double octaves);

} // namespace veltra::filters
