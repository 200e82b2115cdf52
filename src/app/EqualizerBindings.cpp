/*
 * Builds the equaliser side of the window. One ResponseState is shared by a crossover controller
 * and an equaliser controller, and the equaliser controller is also handed the crossover
 * controller. It then adds the equaliser panel and one panel per crossover kind, routes each
 * panel's command clicks to MainWindow::Command3Click, and registers the actions those clicks run.
 */
#include "app/EqualizerBindings.h"

#include "app/CrossoverPanel.h"
#include "app/EqualizerPanel.h"
#include "app/MainWindow.h"
#include "app/ResponseState.h"

#include <QTreeWidget>

namespace veltra {

EqualizerBindings BindEqualizerAndFilters(MainWindow& window, AppContext& ctx)
{
    auto* response = new ResponseState(&window);
    auto* filters = new CrossoverController(ctx, *response, &window);
    auto* equalizer = new EqualizerController(ctx, *response, *filters, &window);

    auto* eqPanel =
        new EqualizerPanel(*equalizer, ctx, window.findChild<QWidget*>("FrameEqualizer"),
                           window.findChild<QTreeWidget*>("ListView2"));
    QObject::connect(eqPanel, &EqualizerPanel::command3Clicked, &window,
                     &MainWindow::Command3Click);
    // Command indices 0 and 1 belong to the equaliser: on, then bypass.
    window.setCommand3Action(0, [equalizer] { equalizer->On(); });
    window.setCommand3Action(1, [equalizer] { equalizer->Bypass(); });

    for (PassKind kind : {PassKind::HighPass, PassKind::LowPass}) {
        const char* region = kind == PassKind::HighPass ? "FrameHighPass" : "FrameLowPass";
        auto* panel = new CrossoverPanel(*filters, kind, ctx, window.findChild<QWidget*>(region));
        QObject::connect(panel, &CrossoverPanel::command3Clicked, &window,
                         &MainWindow::Command3Click);
        // Each crossover panel reports its own "on" index, and the index right after it is taken
        // as that filter's bypass.
        const int on = panel->onCommand();
        window.setCommand3Action(on, [filters, kind] { filters->On(kind); });
        window.setCommand3Action(on + 1, [filters, kind] { filters->Bypass(kind); });
    }
    // The band list refresh (which also loads the filters) comes before the
    // limiter and output rows in the window refresh.
    window.addRefresher([equalizer](int group) { equalizer->RefreshFromImage(group); });
    return {response, equalizer, filters};
}

} // namespace veltra
