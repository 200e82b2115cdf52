#pragma once
// Makes the preset and effect-file steps for the main window: their window
// hooks (refresh, preset lists, preset label). The composition registers the
// buttons and menu items that run them.
namespace veltra {

class AppContext;
class EffectFileController;
class MainWindow;
class PresetController;
class SyncSession;

struct PresetSteps
{
    PresetController* presets;
    EffectFileController* files;
};

// The controllers live as long as the window.
PresetSteps MakePresetSteps(MainWindow& window, AppContext& ctx, SyncSession& sync);

} // namespace veltra
