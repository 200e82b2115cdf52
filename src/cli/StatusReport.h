#pragma once
// What `veltra status` prints: every setting the amplifier runs with, as
// "key value unit" lines in the keys get and set use, or as one JSON document
// whose paths follow the same keys (ch1.eq.3.gain is ch1.eq.bands[2].gain).
#include "device/ChannelParameters.h"
#include "device/ImageLayout.h"
#include "tools/JsonWriter.h"

#include <array>
#include <string>
#include <string_view>

namespace veltra::cli {

struct AmplifierStatus
{
    ChannelParameters parameters;
    std::array<std::string, layout::kPresetCount> presetNames; // UTF-8, as PresetNameText gives
};

// A preset name's 16 stored bytes as text, without the zero or blank fill
// after it.
std::string PresetNameText(std::string_view stored);

std::string StatusText(const AmplifierStatus& status);

// The document's members, written into an object the caller has opened, so
// that a report on several amplifiers can hold one status each.
void WriteStatusJson(tools::JsonWriter& json, const AmplifierStatus& status);
std::string StatusJson(const AmplifierStatus& status);

// The preset list: "N name" lines, the current preset marked with "*".
std::string PresetListText(const AmplifierStatus& status);
void WritePresetListJson(tools::JsonWriter& json, const AmplifierStatus& status);

} // namespace veltra::cli
