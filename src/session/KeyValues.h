#pragma once
// Reading a key from the decoded parameters, in the units the window shows.
#include "device/ChannelParameters.h"
#include "session/ValueKeys.h"

#include <string>

namespace veltra {

struct KeyValue
{
    std::string text; // the bare value: "1000", "-2.4", "on", "+", "-12dB/Oct"
    std::string json; // the same as a JSON value: a number, a string, true/false or null
    std::string unit; // "Hz", "dB", "ms", "Q", ":1"; empty for switches, phase and slope
};

// Volume and delay show the amplifier's float exactly (the window rounds them
// for its boxes); a value the tables have no entry for reads as "?" / null.
// For a both. key the value of CH1 is read.
KeyValue ReadKey(const ChannelParameters& parameters, const Key& key);

// The unit of a key's values, as ReadKey gives it.
std::string UnitOf(Quantity quantity);

} // namespace veltra
