#pragma once
// Writing a key: a value in the window's units is checked against the range
// the window allows, taken at the amplifier's nearest step, and put into the
// decoded parameters. What then has to go through the parameter editor (store,
// send) is described by an Edit, so every front end sends exactly what the
// window sends for the same change. The value model is the one caller.
#include "device/ChannelParameters.h"
#include "session/ParameterEditor.h"
#include "session/ValueKeys.h"

#include <string>
#include <string_view>
#include <variant>

namespace veltra {

struct Edit
{
    enum class Kind
    {
        Channel,      // field of a channel (of each for both.)
        EqBypass,     // the bypass flags of both channels in one command
        MasterVolume, // system block, one global command
        PinkNoise,    // both generators and the level, one global command
    };
    Kind kind = Kind::Channel;
    ChannelField field = ChannelField::OutputVolume;
    int channel = 0;
    bool both = false; // the field was set on CH1 and on CH2
    // The limiter's On/Bypass waits shorter than its sliders, as in the window.
    bool limiterSwitch = false;

    bool operator==(const Edit&) const = default;
};

// A key and a value that passed the range check.
struct Setting
{
    Key key;
    double number = 0; // numeric keys, in the key's unit
    bool on = false;   // switches; phase: true = "-"; slope: number is the index 0..3
    std::string given; // the value as typed
};

struct Refusal
{
    std::string message;
};

// What a key takes, in words: "31.5 to 20000 Hz", "on or bypass".
std::string ValuesTaken(Quantity quantity);

// The rules every front end shares, in a few lines of text: both., the band steps.
std::string KeyRulesText();

// Checks one KEY VALUE pair without the amplifier: the key must be writable
// and the value a number (an optional unit after it) inside the range the
// window allows, or one of the words the key takes.
std::variant<Setting, Refusal> ParseSetting(std::string_view key, std::string_view value);

struct Applied
{
    Edit edit;
    std::string said; // "ch1.eq.3.freq set to 19460 Hz (nearest step to 19000 Hz)"
};

// Puts the setting into the decoded values (of each channel for both.) the way the
// window's control would, including the window's rules for the record being
// edited (a band loaded into the editor, a master volume above its limit).
Applied ApplySetting(ChannelParameters& parameters, const Setting& setting);

} // namespace veltra
