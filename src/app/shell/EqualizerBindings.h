#pragma once
// Ties the band editor and the two filters to the main window: their panels in
// the equaliser, high-pass and low-pass regions and the band list, and their
// part of the window refresh. Their buttons' actions are registered by the
// composition, with every other button's.
namespace veltra {

class AppContext;
class CrossoverController;
class EqualizerController;
class FilterFileController;
class MainWindow;
class ResponseState;

// Owned by the window; the graph draws the sections and drives the editors.
struct EqualizerBindings
{
    ResponseState* response;
    EqualizerController* equalizer;
    CrossoverController* filters;
    FilterFileController* filterFiles;
};

EqualizerBindings BindEqualizerAndFilters(MainWindow& window, AppContext& ctx);

} // namespace veltra
