#include "app/shell/EqualizerBindings.h"

#include "app/equaliser/CrossoverPanel.h"
#include "app/equaliser/EqualizerPanel.h"
#include "app/equaliser/ResponseState.h"
#include "app/shell/MainWindow.h"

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

    for (PassKind kind : {PassKind::HighPass, PassKind::LowPass}) {
        const char* region = kind == PassKind::HighPass ? "FrameHighPass" : "FrameLowPass";
        auto* panel = new CrossoverPanel(*filters, kind, ctx, window.findChild<QWidget*>(region));
        QObject::connect(panel, &CrossoverPanel::command3Clicked, &window,
                         &MainWindow::Command3Click);
    }
    // The band list refresh (which also loads the filters) comes before the
    // limiter and output rows in the window refresh.
    window.addRefresher([equalizer](int group) { equalizer->RefreshFromImage(group); });
    return {response, equalizer, filters};
}

} // namespace veltra
