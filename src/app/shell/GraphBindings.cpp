/*
 * Connects the graph model to the equaliser and crossover controllers in both directions.
 * Controller signals update the model's curve sections, band handles and filter corners. A window
 * refresher shows the selected group. The drag handler's callbacks route handle moves back into
 * the controllers.
 */
#include "app/shell/GraphBindings.h"

#include "app/equaliser/CrossoverController.h"
#include "app/equaliser/EqualizerController.h"
#include "app/equaliser/ResponseState.h"
#include "app/graph/GraphView.h"
#include "app/shell/EqualizerBindings.h"
#include "app/shell/MainWindow.h"
#include "session/AppContext.h"

#include <algorithm>

namespace veltra {

namespace {

// Clamps the group into the list's range: -1 gives group 0, and an index past the end gives the
// last group.
const GroupParameters& Group(const AppContext& ctx, int group)
{
    const auto& groups = ctx.image().parameters().groups;
    return groups[static_cast<std::size_t>(std::clamp(group, 0, int(groups.size()) - 1))];
}

} // namespace

void BindGraph(MainWindow& window, AppContext& ctx, const EqualizerBindings& editors)
{
    GraphModel& model = window.graphModel();
    ResponseState* response = editors.response;
    EqualizerController* equalizer = editors.equalizer;
    CrossoverController* filters = editors.filters;

    QObject::connect(response, &ResponseState::redrawn, &model,
                     [&model, response] { model.SetSections(response->sections()); });
    // Draws the present sections once now, because the redrawn connection only catches later
    // redraws.
    model.SetSections(response->sections());

    QObject::connect(equalizer, &EqualizerController::bandChanged, &model,
                     [&model, &ctx](int band) {
                         // The band comes from the image's selected group, not from a group
                         // carried by the signal.
                         const int g = ctx.image().parameters().system.selectedGroup;
                         model.BandChanged(band, Group(ctx, g).bands[std::size_t(band)]);
                     });
    QObject::connect(equalizer, &EqualizerController::bandSelected, &model, [&model](int band) {
        model.setCurrentBand(band);
        model.ShowSidesOf(band);
    });
    // Bypass hides the band handles, however it comes about.
    QObject::connect(equalizer, &EqualizerController::changed, &model, [&model, equalizer] {
        // The eqBypassed check sets bypass only once, however often changed is emitted while the
        // editor is not editable.
        if (!equalizer->editable() && !model.eqBypassed())
            model.SetEqBypassed(true);
    });
    QObject::connect(
        filters, &CrossoverController::filterChanged, &model,
        [&model, filters](PassKind kind) { model.PlaceFilter(kind, filters->corner(kind)); });
    // After the band list refresh, which the editors registered first.
    window.addRefresher([&model, &ctx](int group) { model.ShowGroup(Group(ctx, group)); });

    DragEdits edits;
    edits.selectBand = [equalizer](int band) { equalizer->SelectBand(band); };
    // The band argument is ignored; frequency and gain edits go to whichever band is selected.
    edits.setFrequency = [equalizer](int, int index) {
        equalizer->SetSelectedFrequencyIndex(index);
    };
    edits.setGain = [equalizer](int, int step) { equalizer->SetSelectedGainStep(step); };
    edits.setQ = [equalizer](int band, int q) {
        // A side handle's band becomes the edited one, as a mid handle's does on press.
        if (equalizer->currentBand() != band)
            equalizer->SelectBand(band);
        equalizer->SetSelectedQIndex(q);
    };
    edits.setCorner = [filters](PassKind kind, int index) { filters->SetCorner(kind, index); };
    window.graphDrag().setEdits(std::move(edits));
    // Text for the current band: %1 to %4 are filled with the row's number, frequency, gain and Q.
    window.graph()->setSpokenStep([equalizer] {
        const eq::BandRow row = equalizer->row(equalizer->currentBand());
        return QStringLiteral("%1: %2, %3, Q %4").arg(row.number, row.frequency, row.gain, row.q);
    });
}

} // namespace veltra
