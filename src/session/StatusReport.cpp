/*
 * Turns a parameter image into a status report: the parameters plus the ten preset names decoded
 * to UTF-8. The text form prints every readable key padded to one column and then the preset keys;
 * the JSON form is assembled with a JsonWriter from the same key reads, so each JSON path mirrors
 * a key. ReadPresetKey and IsPresetKey handle the preset keys that the parameter keys do not
 * cover.
 */
#include "session/StatusReport.h"

#include "session/KeyValues.h"
#include "session/ValueKeys.h"
#include "store/AnsiText.h"
#include "store/ParameterImage.h"

#include <algorithm>

namespace veltra {
namespace {

using json::JsonString;
using json::JsonWriter;

std::string Json(const AmplifierStatus& status, const std::string& key)
{
    // ParseKey's result is dereferenced unchecked, so only keys it accepts may be passed; each
    // caller here builds them from fixed names.
    return ReadKey(status.parameters, *ParseKey(key)).json;
}

void Members(JsonWriter& w, const AmplifierStatus& status, const std::string& prefix,
             std::initializer_list<const char*> names)
{
    for (const char* name : names)
        w.Value(name, Json(status, prefix + name));
}

void Channel(JsonWriter& w, const AmplifierStatus& status, int channel, const std::string& member)
{
    // channel is zero-based: 0 reads the "ch1." keys.
    const std::string ch = "ch" + std::to_string(channel + 1);
    w.Open(member, '{');
    Members(w, status, ch + ".", {"volume", "delay", "phase"});
    w.Open("eq", '{');
    w.Value("on", Json(status, ch + ".eq"));
    w.Open("bands", '[');
    // Bands become array elements in order, so the key ch1.eq.3.gain lands at bands[2].gain with
    // "band": "3" beside it.
    for (int band = 1; band <= layout::kBandCount; ++band) {
        w.Open("", '{');
        w.Value("band", std::to_string(band));
        Members(w, status, ch + ".eq." + std::to_string(band) + ".", {"freq", "gain", "q"});
        w.Close('}');
    }
    w.Close(']');
    w.Close('}');
    for (const char* filter : {"hp", "lp"}) {
        w.Open(filter, '{');
        Members(w, status, ch + "." + filter + ".", {"freq", "slope", "on"});
        w.Close('}');
    }
    w.Open("limiter", '{');
    Members(w, status, ch + ".limiter.", {"threshold", "attack", "release", "ratio", "knee", "on"});
    w.Close('}');
    w.Close('}');
}

std::string CurrentPresetJson(const AmplifierStatus& status)
{
    const int current = status.parameters.system.currentPreset;
    // 0 means no preset is current, written as JSON null.
    return current == 0 ? "null" : std::to_string(current);
}

} // namespace

AmplifierStatus StatusOf(const ParameterImage& image)
{
    AmplifierStatus status;
    status.parameters = image.parameters();
    for (int k = 1; k <= layout::kPresetCount; ++k)
        status.presetNames[std::size_t(k - 1)] = PresetNameText(image.PresetName(k));
    return status;
}

std::string PresetNameText(std::string_view stored)
{
    // The two-character view holds NUL and blank; a plain literal would stop at the NUL. "Rock"
    // followed by blanks and NULs gives "Rock"; an all-fill name gives npos and so an empty
    // string.
    const auto end = stored.find_last_not_of(std::string_view("\0 ", 2));
    return AnsiToUtf8(stored.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

std::string StatusText(const AmplifierStatus& status)
{
    std::vector<Key> keys = ReadableKeys();
    std::size_t width = 0;
    for (const Key& key : keys)
        width = std::max(width, key.name.size());
    std::string text;
    auto line = [&](const std::string& name, const std::string& value) {
        // The min keeps the subtraction from wrapping for a preset key longer than width. With
        // width 20, "master" gets 16 spaces, so every value starts in the same column.
        text += name + std::string(width + 2 - std::min(width, name.size()), ' ') + value + "\n";
    };
    for (const Key& key : keys) {
        const KeyValue value = ReadKey(status.parameters, key);
        line(key.name,
             value.text + (value.unit.empty() || value.unit == ":1" ? "" : " ") + value.unit);
    }
    for (int k = 0; k <= layout::kPresetCount; ++k) {
        const std::string key = k == 0 ? "preset" : "preset." + std::to_string(k);
        // k=0 prints "preset", then preset.1 to preset.10, all of which ReadPresetKey answers, so
        // the dereference finds a value.
        line(key, ReadPresetKey(status, key)->text);
    }
    return text;
}

std::optional<KeyValue> ReadPresetKey(const AmplifierStatus& status, std::string_view key)
{
    if (key == "preset") {
        const int current = status.parameters.system.currentPreset;
        if (current == 0)
            return KeyValue{"none", "null", {}};
        return KeyValue{std::to_string(current), std::to_string(current), {}};
    }
    for (int k = 1; k <= layout::kPresetCount; ++k)
        if (key == "preset." + std::to_string(k)) {
            const std::string& name = status.presetNames[std::size_t(k - 1)];
            return KeyValue{name, JsonString(name), {}};
        }
    return std::nullopt;
}

bool IsPresetKey(std::string_view key)
{
    // A default status suffices, since only the key decides whether a value comes back.
    return ReadPresetKey(AmplifierStatus{}, key).has_value();
}

void WriteStatusJson(JsonWriter& w, const AmplifierStatus& status)
{
    w.Value("master", Json(status, "master"));
    w.Value("masterLimit", Json(status, "master.limit"));
    w.Open("pink", '{');
    w.Value("level", Json(status, "pink.level"));
    for (const char* generator : {"1", "2"}) {
        w.Open(generator, '{');
        w.Value("on", Json(status, std::string("pink.") + generator + ".on"));
        w.Close('}');
    }
    w.Close('}');
    WritePresetListJson(w, status);
    Channel(w, status, 0, "ch1");
    Channel(w, status, 1, "ch2");
}

void WriteChannelJson(JsonWriter& w, const std::string& member, const GroupParameters& group)
{
    AmplifierStatus status;
    // The group sits in slot 0 of an otherwise default status, so Channel's ch1 keys read it while
    // member names the JSON object.
    status.parameters.groups[0] = group;
    Channel(w, status, 0, member);
}

std::string StatusJson(const AmplifierStatus& status)
{
    JsonWriter w;
    w.Open("", '{');
    WriteStatusJson(w, status);
    w.Close('}');
    return w.Take();
}

std::string PresetListText(const AmplifierStatus& status)
{
    std::string text;
    for (int k = 1; k <= layout::kPresetCount; ++k) {
        const bool current = status.parameters.system.currentPreset == k;
        // Numbers below 10 get a leading blank so names line up: the current preset 3 prints " 3 *
        // name".
        text += (k < 10 ? " " : "") + std::to_string(k) + (current ? " * " : "   ") +
                status.presetNames[std::size_t(k - 1)] + "\n";
    }
    return text;
}

void WritePresetListJson(JsonWriter& w, const AmplifierStatus& status)
{
    w.Open("preset", '{');
    w.Value("current", CurrentPresetJson(status));
    w.Open("names", '[');
    for (const std::string& name : status.presetNames)
        w.Value("", JsonString(name));
    w.Close(']');
    w.Close('}');
}

} // namespace veltra
