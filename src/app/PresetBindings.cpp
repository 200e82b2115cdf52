/*
 * Connects preset recall and store and effect-file load, save and factory default to the main
 * window. One set of window hooks refreshes the window from the image, refills the preset lists
 * and shows a preset name. Both controllers get that same set. The window's list, button and menu
 * actions only forward to the controllers through captured pointers.
 */
#include "app/PresetBindings.h"

#include "app/EffectFileController.h"
#include "app/MainWindow.h"
#include "app/PresetController.h"

namespace veltra {

void BindPresetsAndEffectFiles(MainWindow& window, AppContext& ctx, SyncSession& sync)
{
    PresetWindowHooks hooks;
    hooks.refreshFromImage = [&window] { window.RefreshFromImage(); };
    hooks.fillPresetLists = [&window] { window.FillPresetLists(true); };
    hooks.showPresetName = [&window](const QString& name) { window.showPresetName(name); };

    auto* presets = new PresetController(ctx, sync, hooks, &window);
    window.setPresetListActions([presets](int k) { presets->Recall(k); },
                                [presets](int k) { presets->Store(k); });

    auto* files = new EffectFileController(ctx, sync, hooks, &window);
    auto load = [files] { files->LoadEffectFile(); };
    auto save = [files] { files->SaveEffectFile(); };
    // Button slots 8 and 9 and the File Load and Save menu items get the same lambdas, so each
    // button does exactly what its menu item does.
    window.setCommand3Action(8, load);
    window.setCommand3Action(9, save);
    window.setMenuAction("m_FileLoad", load);
    window.setMenuAction("m_FileSave", save);
    window.setMenuAction("m_FactoryDefault", [files] { files->FactoryDefault(); });
}

} // namespace veltra
