#pragma once
// The rules of the output row, without any view: which value a box or an arrow
// pair stands for, which keys a box takes, how a typed text becomes a value,
// how an arrow steps a value, and what a channel selection unlocks.
// OutputController keeps the view state and applies these.
#include "device/ImageLayout.h"
#include "session/ChannelSelection.h"
#include "session/ValueKeys.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace veltra {

// The keys a value box reacts to; the panel maps key events to these.
enum class EntryKey
{
    Digit,
    Point,
    Backspace,
    Plus,
    Minus,
    Enter,
    Other // any other character: discarded
};

enum class ArrowSide
{
    Left,
    Right
};

// Columns of the two rows, for the "CH1"/"CH2" row captions.
enum class OutputColumn
{
    Volume,
    Delay,
    Phase
};

namespace output {

// Box indices: Text1_0 .. Text1_6.
inline constexpr int kMasterBox = 0;
inline constexpr int kBoxCount = 7;
// Arrow pair indices: MainLeft_3..9 / MainRight_3..9.
inline constexpr int kFirstArrow = 3;
inline constexpr int kLastArrow = 9;
inline constexpr int kMasterArrow = 9;

// Boxes and arrow pairs alike run CH1, CH2 of the volume, then of the delay, then of the
// phase, from the first index of each kind.
inline constexpr auto VolumeBox = [](int channel) { return 1 + channel; };
inline constexpr auto DelayBox = [](int channel) { return 3 + channel; };
inline constexpr auto PhaseBox = [](int channel) { return 5 + channel; };
inline constexpr auto VolumeArrow = [](int channel) { return kFirstArrow + channel; };
inline constexpr auto DelayArrow = [](int channel) { return kFirstArrow + 2 + channel; };
inline constexpr auto PhaseArrow = [](int channel) { return kFirstArrow + 4 + channel; };

inline constexpr int kMaxMasterVolume = layout::kMaxMasterVolume;

// The value a box or an arrow pair edits.
struct Target
{
    Quantity quantity; // MasterVolume, Volume, Delay or Phase
    int channel;       // 0 = CH1, 1 = CH2; 0 for the master volume
    bool operator==(const Target&) const = default;
};

// nullopt for an index that names no box / no arrow pair.
std::optional<Target> BoxTarget(int box);
std::optional<Target> ArrowTarget(int arrow);
// The box that shows a value.
int BoxOf(Target target);

// --- typed entry ---

// Whether the key reaches the box at all: digits, "." and Backspace do, and in
// the phase boxes "+" and "-" too. Enter is handled on its own.
bool BoxTakesKey(int box, EntryKey key);

// A typed box text as a number: digits with at most one ".", at least one
// digit. Anything else (empty, ".", "-", "1.2.3", pasted words) is no number.
std::optional<double> ParseTypedNumber(std::string_view text);

// The typed number when it lies in 0..the quantity's maximum (80 for the
// volumes, 100 for the delay); nullopt otherwise. Not for the phase.
std::optional<double> AcceptTypedNumber(Quantity quantity, std::string_view text);

// The phase flag of a typed phase text: "+" is 0, "-" is 1, anything else nullopt.
std::optional<std::uint8_t> TypedPhase(std::string_view text);

// An accepted typed master volume: the maximum master volume when above it,
// else the number rounded to a whole one (ties to even).
std::uint8_t TypedMasterVolume(double typed, int maximum);

// --- arrows ---
// Each step starts from the value taken into its range (no number counts as
// 0), so it starts from what the box shows, and ends in the range.
float VolumeArrowStep(float volume, bool right);
float DelayArrowStep(float delay, bool right);
int MasterArrowStep(int master, bool right);

// --- what a channel selection unlocks ---
bool BoxEditable(ChannelSelection selection, int box);
// Locked boxes drawn black: CH2's delay and phase showing CH1's values in CH1+CH2.
bool BoxMirrorsCh1(ChannelSelection selection, int box);
bool ArrowPairShown(ChannelSelection selection, int arrow);
bool MasterCaptionActive(ChannelSelection selection);
bool RowCaptionActive(ChannelSelection selection, OutputColumn column, int channel);

} // namespace output
} // namespace veltra
