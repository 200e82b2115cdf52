/*
 * Builds the inspector's JSON for a decoded image. It fills a status object from the working slot
 * and the preset names, and the shared status writer emits those members. It then appends the
 * members only an image holds, and each slot's four groups through the channel writer.
 */
#include "tools/ImageJson.h"

#include "session/StatusReport.h"
#include "store/AnsiText.h"
#include "json/JsonWriter.h"

namespace veltra::tools {

using json::JsonBool;
using json::JsonString;
using json::JsonWriter;

std::string ImageToJson(const DecodedImage& image)
{
    // The working slot is what the amplifier runs: the status document's part.
    AmplifierStatus status;
    status.parameters.system = image.system;
    status.parameters.groups = image.slots[0];
    for (int k = 1; k <= layout::kPresetCount; ++k)
        status.presetNames[std::size_t(k - 1)] =
            PresetNameText(image.presetNames[std::size_t(k - 1)]);

    JsonWriter w;
    w.Open("", '{');
    WriteStatusJson(w, status);
    w.Value("selectedGroup", std::to_string(image.system.selectedGroup));
    w.Value("linked", JsonBool(image.system.link == 1));
    w.Value("databaseStamp", JsonString(AnsiToUtf8(image.databaseStamp)));
    w.Open("slots", '[');
    for (int n = 0; n < layout::kSlotCount; ++n) {
        w.Open("", '{');
        w.Value("slot", std::to_string(n));
        // Slot 0 has no preset, so its name is JSON null. Slot n takes the name of preset n, with
        // its fill already stripped: slot 3 reads presetNames[2].
        w.Value("name", n == 0 ? "null" : JsonString(status.presetNames[std::size_t(n - 1)]));
        w.Open("groups", '[');
        for (const GroupParameters& group : image.slots[std::size_t(n)])
            WriteChannelJson(w, "", group);
        w.Close(']');
        w.Close('}');
    }
    w.Close(']');
    w.Close('}');
    return w.Take();
}

} // namespace veltra::tools
