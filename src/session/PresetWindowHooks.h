#pragma once
// What the main window lends the preset and effect-file steps, so that those
// run without widgets (and tests watch them).
#include <QString>
#include <functional>

namespace veltra {

struct PresetWindowHooks
{
    std::function<void()> refreshFromImage;
    // Clears both preset lists and fills them with the ten names of the image.
    std::function<void()> fillPresetLists;
    // The preset label (Label14).
    std::function<void(const QString& name)> showPresetName;
    // Tells screen readers that a recall or a store is done ("Preset 3 recalled: Live").
    std::function<void(const QString& text)> announce;
};

} // namespace veltra
