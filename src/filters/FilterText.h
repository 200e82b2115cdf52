#pragma once

// Reading the filter lists that room-measurement programs export as text. Two layouts are read:
//
//   Filter  1: ON  PK       Fc   100.0 Hz  Gain  -3.0 dB  Q  1.410     (numbered, padded)
//   Filter: ON PK Fc 100 Hz Gain -3 dB Q 1.41                          (unnumbered)
//   Filter 1: ON PK Fc 100 Hz Gain -3 dB BW Oct 0.5                    (bandwidth for Q)
//   Filter 2: ON LS 12dB Fc 80 Hz Gain 3 dB                           (shelves, passes, ...)
//   Filter 3: ON PK Fc 63 Hz Gain -4 dB BW/60 20                       (bandwidth in 1/60 octave)
//   Preamp: -6 dB
//   Channel: L                                                         (the filters below are L's)
//   Sample rate: 44100 Hz                                              (the rate the filters mean)
//
// The text may be UTF-8 (with or without a byte-order mark) or UTF-16 with a byte-order mark.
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

// The sample rate the filters are meant at when the file names none.
inline constexpr double DefaultFilterSampleRateHz = 48000;

// Which of the amplifier's channels a filter is for: "Channel:" sections name them (L is CH1,
// R is CH2); a filter before any section, or in a section naming both or all, is for both.
inline constexpr int ChannelLeft = 1;
inline constexpr int ChannelRight = 2;
inline constexpr int ChannelsBoth = ChannelLeft | ChannelRight;

// An active peaking filter as the file writes it (Q converted from a bandwidth where needed).
struct AskedFilter
{
    int line = 0;   // 1-based line of the text
    int number = 0; // the "Filter n:" number, 0 when the line has none
    double frequencyHz = 0;
    double gainDb = 0;
    double q = 0;
    int channels = ChannelsBoth;
};

enum class ShapeKind
{
    Peaking,
    LowShelf,
    HighShelf,
    LowPass,
    HighPass,
    LowPass1, // first order
    HighPass1,
    Notch,
    BandPass,
    AllPass,
};

// Any active filter whose response the file defines by the usual biquad formulas: what the
// file asks for, the filters the bands cannot take included.
struct AskedShape
{
    int line = 0;
    ShapeKind kind = ShapeKind::Peaking;
    double frequencyHz = 0;
    double gainDb = 0; // peaking and shelves only
    double q = 0;      // width (peaking, notch, band-pass), resonance (passes), shelf Q
    double slope = 0;  // shelves: the slope S when the file gives one instead of a Q, else 0
    int channels = ChannelsBoth;
};

// An active filter of a type the amplifier's bands cannot take ("LS", "HS 12dB", "Modal", ...).
struct NotTakenFilter
{
    int line = 0;
    std::string type;
    int channels = ChannelsBoth;
    bool drawn = true; // false: a type the asked curve cannot hold ("Modal")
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
    std::vector<AskedShape> shapes;   // every active filter the asked curve holds, peaking too
    std::vector<NotTakenFilter> notTaken;
    std::vector<PreampLine> preamps;
    int filterLines = 0; // every "Filter:" line, whatever its state and type
    // Lines of filters that are OFF, which leave their band to be set to 0 dB.
    std::vector<int> offLines;
    double sampleRateHz = DefaultFilterSampleRateHz;
    bool channelSections = false; // the text has "Channel:" lines
    // Filters in sections for channels the amplifier does not have ("Channel: C").
    std::vector<int> otherChannelLines;

    // The filters for one of the amplifier's channels (ChannelLeft or ChannelRight).
    FilterText forChannel(int channel) const;
};

struct FilterTextResult
{
    FilterText filters; // empty unless ok()
    std::string error;  // a sentence for the user, naming the line where there is one

    bool ok() const { return error.empty(); }
};

// Reads a whole filter text. Refused: binary content, a UTF-16 text with an odd byte count or a
// broken surrogate pair, more than MaxFilterTextBytes, a text with
// no filter line at all or no active peaking filter, an unreadable or non-finite number, a peaking
// filter without gain or without Q/bandwidth, a centre frequency outside 1 Hz..100 kHz, a gain
// beyond +-100 dB, a Q or bandwidth that is not above 0, a sample rate outside 8 kHz..768 kHz,
// and more peaking filters for one channel than it has bands.
FilterTextResult ReadFilterText(std::string_view text);

// Q of a peaking filter given by its bandwidth in octaves.
double QFromOctaves(double octaves);

} // namespace veltra::filters
