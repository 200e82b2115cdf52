#pragma once
// Ties the response graph to the band editor and the crossover controls: the curve follows
// every redraw they ask for, the handles follow their values, and the handles' drags set their
// sliders.
namespace veltra {

class AppContext;
class MainWindow;
struct EqualizerBindings;

void BindGraph(MainWindow& window, AppContext& ctx, const EqualizerBindings& editors);

} // namespace veltra
