#pragma once
// Ties the preset and effect-file steps to the main window: the DSP Presets
// lists, the File Management buttons and menu items, and Factory Default.
namespace veltra {

class AppContext;
class MainWindow;
class SyncSession;

// The controllers live as long as the window.
void BindPresetsAndEffectFiles(MainWindow& window, AppContext& ctx, SyncSession& sync);

} // namespace veltra
