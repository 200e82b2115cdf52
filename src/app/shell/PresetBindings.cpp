/*
 * Builds the preset and effect-file controllers for the main window, and gives both the same set
 * of hooks whose lambdas call back into that window.
 */
#include "app/shell/PresetBindings.h"

#include "app/shell/MainWindow.h"
#include "app/widgets/Announcer.h"
#include "session/EffectFileController.h"
#include "session/PresetController.h"

namespace veltra {

PresetSteps MakePresetSteps(MainWindow& window, AppContext& ctx, SyncSession& sync)
{
    // Every hook captures the window by reference, so the hooks hold only while the window lives.
    PresetWindowHooks hooks;
    hooks.refreshFromImage = [&window] { window.RefreshFromImage(); };
    hooks.fillPresetLists = [&window] { window.FillPresetLists(true); };
    hooks.showPresetName = [&window](const QString& name) { window.showPresetName(name); };
    hooks.announce = [&window](const QString& text) { Announce(&window, text); };

    return {new PresetController(ctx, sync, hooks, &window),
            new EffectFileController(ctx, sync, hooks, &window)};
}

} // namespace veltra
