#include "session/OutputRules.h"

#include "device/ChannelParameters.h"
#include "scales/Rounding.h"

#include <algorithm>
#include <charconv>

namespace veltra::output {

namespace {

inline constexpr int kRowValues = 6; // volume, delay and phase, each CH1 then CH2

// Boxes and arrow pairs name the master volume at one index and the row values
// in one order from another: volume, delay and phase, each CH1 then CH2.
std::optional<Target> TargetAt(int index, int master, int firstRowValue)
{
    if (index == master)
        return Target{Quantity::MasterVolume, 0};
    const int position = index - firstRowValue;
    if (position < 0 || position >= kRowValues)
        return std::nullopt;
    static constexpr Quantity kColumns[] = {Quantity::Volume, Quantity::Delay, Quantity::Phase};
    return Target{kColumns[position / 2], position % 2};
}

} // namespace

std::optional<Target> BoxTarget(int box)
{
    return TargetAt(box, kMasterBox, VolumeBox(0));
}

std::optional<Target> ArrowTarget(int arrow)
{
    return TargetAt(arrow, kMasterArrow, VolumeArrow(0));
}

int BoxOf(Target target)
{
    switch (target.quantity) {
    case Quantity::Volume:
        return VolumeBox(target.channel);
    case Quantity::Delay:
        return DelayBox(target.channel);
    case Quantity::Phase:
        return PhaseBox(target.channel);
    default: // the master volume
        break;
    }
    return kMasterBox;
}

bool BoxTakesKey(int box, EntryKey key)
{
    switch (key) {
    case EntryKey::Digit:
    case EntryKey::Point:
    case EntryKey::Backspace:
        return true;
    case EntryKey::Plus:
    case EntryKey::Minus: {
        const auto target = BoxTarget(box);
        return target && target->quantity == Quantity::Phase;
    }
    case EntryKey::Enter:
    case EntryKey::Other:
        break;
    }
    return false;
}

std::optional<double> ParseTypedNumber(std::string_view text)
{
    int digits = 0, points = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1)
        return std::nullopt;
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> AcceptTypedNumber(Quantity quantity, std::string_view text)
{
    double limit = 0.0;
    switch (quantity) {
    case Quantity::MasterVolume:
        limit = kMaxMasterVolume;
        break;
    case Quantity::Volume:
        limit = kMaxOutputVolume;
        break;
    case Quantity::Delay:
        limit = kMaxDelay;
        break;
    default: // the phase takes no number
        return std::nullopt;
    }
    const auto value = ParseTypedNumber(text);
    if (!value || *value < 0 || *value > limit)
        return std::nullopt;
    return value;
}

std::optional<std::uint8_t> TypedPhase(std::string_view text)
{
    if (text == "+")
        return 0;
    if (text == "-")
        return 1;
    return std::nullopt;
}

std::uint8_t TypedMasterVolume(double typed, int maximum)
{
    if (typed > maximum)
        return static_cast<std::uint8_t>(std::clamp(maximum, 0, kMaxMasterVolume));
    return static_cast<std::uint8_t>(ClampToInt(RoundHalfEven(typed), 0, kMaxMasterVolume));
}

namespace {

// Right: below the maximum, up by one from start(value); else the maximum.
// Left: above 0, down by one from start(value); else 0. Always within 0..max.
template <typename Start> float Step(float stored, float max, bool right, Start start)
{
    const double value = WithinRange(stored, max);
    double next;
    if (right)
        next = value < max ? start(value) + 1 : max;
    else
        next = value > 0 ? start(value) - 1 : 0.0;
    return static_cast<float>(std::clamp(next, 0.0, double(max)));
}

} // namespace

float VolumeArrowStep(float volume, bool right)
{
    // The volume is first taken to a whole number (halves away from zero), so
    // a typed 12.4 steps to 13, not 13.4.
    return Step(volume, kMaxOutputVolume, right, [](double v) { return RoundHalfAway(v); });
}

float DelayArrowStep(float delay, bool right)
{
    return Step(delay, kMaxDelay, right, [](double v) { return v; });
}

int MasterArrowStep(int master, bool right)
{
    return std::clamp(right ? master + 1 : master - 1, 0, kMaxMasterVolume);
}

bool BoxEditable(ChannelSelection selection, int box)
{
    switch (selection) {
    case ChannelSelection::CH1:
        return box == VolumeBox(0) || box == DelayBox(0) || box == PhaseBox(0);
    case ChannelSelection::CH2:
        return box == VolumeBox(1) || box == DelayBox(1) || box == PhaseBox(1);
    case ChannelSelection::Both:
        // The output volumes stay apart; the master volume stands for both.
        return box == kMasterBox || box == DelayBox(0) || box == PhaseBox(0);
    }
    return false;
}

bool BoxMirrorsCh1(ChannelSelection selection, int box)
{
    return selection == ChannelSelection::Both && (box == DelayBox(1) || box == PhaseBox(1));
}

bool ArrowPairShown(ChannelSelection selection, int arrow)
{
    // An arrow pair is there exactly when the box of its value can be edited.
    const auto target = ArrowTarget(arrow);
    return target && BoxEditable(selection, BoxOf(*target));
}

bool MasterCaptionActive(ChannelSelection selection)
{
    return selection == ChannelSelection::Both;
}

bool RowCaptionActive(ChannelSelection selection, OutputColumn column, int channel)
{
    switch (selection) {
    case ChannelSelection::CH1:
        return channel == 0;
    case ChannelSelection::CH2:
        return channel == 1;
    case ChannelSelection::Both:
        return channel == 0 && column != OutputColumn::Volume;
    }
    return false;
}

} // namespace veltra::output
