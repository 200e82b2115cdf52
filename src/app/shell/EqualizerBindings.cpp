#include "app/shell/EqualizerBindings.h"

#include "app/equaliser/CrossoverPanel.h"
#include "app/equaliser/EqualizerPanel.h"
#include "app/equaliser/FilterFileController.h"
#include "app/equaliser/FilterPreviewWindow.h"
#include "app/equaliser/ResponseState.h"
#include "app/shell/MainWindow.h"
#include "session/AppContext.h"
#include "session/ParameterEditor.h"

#include <QTreeWidget>

namespace veltra {

EqualizerBindings BindEqualizerAndFilters(MainWindow& window, AppContext& ctx)
{
    auto* response = new ResponseState(&window);
    auto* filters = new CrossoverController(ctx, *response, &window);
    auto* equalizer = new EqualizerController(ctx, *response, *filters, &window);

    auto* eqPanel =
        new EqualizerPanel(*equalizer, ctx.locks(), window.findChild<QWidget*>("FrameEqualizer"),
                           window.findChild<QTreeWidget*>("ListView2"));
    QObject::connect(eqPanel, &EqualizerPanel::command3Clicked, &window,
                     &MainWindow::Command3Click);

    for (PassKind kind : {PassKind::HighPass, PassKind::LowPass}) {
        const char* region = kind == PassKind::HighPass ? "FrameHighPass" : "FrameLowPass";
        auto* panel =
            new CrossoverPanel(*filters, kind, ctx.locks(), window.findChild<QWidget*>(region));
        QObject::connect(panel, &CrossoverPanel::command3Clicked, &window,
                         &MainWindow::Command3Click);
    }
    // The band list refresh (which also loads the filters) comes before the
    // limiter and output rows in the window refresh.
    window.addRefresher([equalizer](int group) { equalizer->RefreshFromImage(group); });

    // Filters of measurement programs: nothing changes before the preview's Apply.
    auto* filterFiles = new FilterFileController(ctx, *equalizer, &window);
    window.setMenuAction("m_ImportFilters", [&window, &ctx, filterFiles] {
        const std::optional<std::vector<filters::FilterImport>> imports = filterFiles->Read();
        if (!imports)
            return;
        auto* preview = new FilterPreviewWindow(*imports, filterFiles->channelName(),
                                                filterFiles->Bypassed(*imports), &window);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(preview, &QDialog::accepted, filterFiles,
                         [&window, &ctx, filterFiles, preview] {
                             filterFiles->Apply(preview->imports(), preview->fittedChosen(),
                                                preview->switchOnChosen());
                             // The whole window shows what changed (the other channel's bands, a
                             // switch turned on, the graph's handles); all of it is stored and sent
                             // already.
                             ParameterEditor::DisplayOnly quiet(ctx.editor());
                             window.RefreshFromImage();
                         });
        preview->open();
    });
    window.setMenuAction("m_ExportFilters", [filterFiles] { filterFiles->Export(); });
    return {response, equalizer, filters, filterFiles};
}

} // namespace veltra
