#pragma once
// What `veltra status` prints and the service's state document: every setting the amplifier runs
// with, as "key value unit" lines in the keys get and set use, or as one JSON document whose paths
// follow the same keys (ch1.eq.3.gain is ch1.eq.bands[2].gain).
#include "device/ChannelParameters.h"
#include "device/ImageLayout.h"
#include "session/KeyValues.h"
#include "json/JsonWriter.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace veltra {

struct AmplifierStatus
{
    ChannelParameters parameters;
    std::array<std::string, layout::kPresetCount> presetNames; // UTF-8, as PresetNameText gives
};

class ParameterImage;

// What the image holds now, with the preset names every front end lists
// (ParameterImage::PresetName).
AmplifierStatus StatusOf(const ParameterImage& image);

// A preset name's 16 stored bytes as text, without the zero or blank fill
// after it.
std::string PresetNameText(std::string_view stored);

std::string StatusText(const AmplifierStatus& status);

// The keys status prints after the value model's, which get reads as well:
// "preset", the current preset ("none" / null when none is), and "preset.1"
// to "preset.10", the names. Nothing for any other key.
std::optional<KeyValue> ReadPresetKey(const AmplifierStatus& status, std::string_view key);
bool IsPresetKey(std::string_view key);

// The document's members, written into an object the caller has opened, so
// that a report on several amplifiers can hold one status each.
void WriteStatusJson(json::JsonWriter& json, const AmplifierStatus& status);
std::string StatusJson(const AmplifierStatus& status);
// One channel's members as the document has them under "ch1" and "ch2", for
// any group of parameters (each preset slot of an image holds four).
void WriteChannelJson(json::JsonWriter& json, const std::string& member,
                      const GroupParameters& group);

// The preset list: "N name" lines, the current preset marked with "*".
std::string PresetListText(const AmplifierStatus& status);
void WritePresetListJson(json::JsonWriter& json, const AmplifierStatus& status);

} // namespace veltra
