/*
 * Turns slider-style edits from the graph into changes of the selected channel's parameters. Each
 * setter compares against the stored value through Changes and writes the new value. It then
 * redraws the matching curve section and handles on the GraphModel and passes the field to
 * ctx.editor.Edit for the selected group.
 */
#include "app/GraphEdits.h"

#include "app/AppContext.h"

#include <algorithm>

namespace veltra {

namespace {

GroupParameters& CurrentGroup(AppContext& ctx)
{
    auto& params = ctx.image.parameters();
    // An out-of-range selected group falls back to the nearest end, so a bad index never reads
    // past the groups array.
    const int g = std::clamp(params.system.selectedGroup, 0, layout::kGroupCount - 1);
    return params.groups[static_cast<std::size_t>(g)];
}

EqBandValues& Band(AppContext& ctx, int band)
{
    return CurrentGroup(ctx)
        .bands[static_cast<std::size_t>(std::clamp(band, 0, layout::kBandCount - 1))];
}

// A slider's change handler runs when the value differs from the last one or is 0. The slider
// shows stored - offset (the gain byte holds step + 50).
template <typename T> bool Changes(T& stored, int value, int offset = 0)
{
    // Example: gain byte 62, offset 50, slider 12 gives 62 - 50 == 12, and 12 is not 0, so nothing
    // happens. A slider value of 0 is always written and reported as a change, even when it is
    // already stored.
    if (static_cast<int>(stored) - offset == value && value != 0)
        return false;
    stored = static_cast<T>(value + offset);
    return true;
}

void BandChanged(AppContext& ctx, GraphModel& model, int band, bool qChanged)
{
    const EqBandValues& v = Band(ctx, band);
    model.Redraw(EqSlotFirst + band, EqBandSection(v.frequency, v.gain - 50, v.q));
    // A Q change rebuilds the side handles from Q; a frequency or gain change moves them with the
    // mid handle by their kept offsets.
    if (qChanged)
        model.PlaceBandQ(band, v);
    else
        model.PlaceBand(band, v);
    ctx.editor.Edit(ChannelField::EqBands, ctx.image.parameters().system.selectedGroup);
}

} // namespace

GraphSliders GraphEditSliders(AppContext& ctx, GraphModel& model)
{
    GraphSliders s;
    s.setFrequency = [&ctx, &model](int band, int index) {
        if (Changes(Band(ctx, band).frequency, index))
            BandChanged(ctx, model, band, false);
    };
    s.setGain = [&ctx, &model](int band, int step) {
        if (Changes(Band(ctx, band).gain, step, 50))
            BandChanged(ctx, model, band, false);
    };
    s.setQ = [&ctx, &model](int band, int q) {
        if (Changes(Band(ctx, band).q, q))
            BandChanged(ctx, model, band, true);
    };
    s.setCorner = [&ctx, &model](PassKind kind, int index) {
        const bool high = kind == PassKind::HighPass;
        CrossoverValues& filter = high ? CurrentGroup(ctx).highPass : CurrentGroup(ctx).lowPass;
        if (!Changes(filter.corner, index))
            return;
        // The handle is placed before the curve is drawn, both from the new corner index.
        model.PlaceFilter(kind, index);
        model.DrawFilter(kind, filter, FilterRedrawCause::CornerChanged);
        ctx.editor.Edit(high ? ChannelField::HighPass : ChannelField::LowPass,
                        ctx.image.parameters().system.selectedGroup);
    };
    return s;
}

void ShowGroupOnGraph(const AppContext& ctx, GraphModel& model, int group)
{
    const auto& groups = ctx.image.parameters().groups;
    // The group index is clamped like the selected group above, so any int picks an existing
    // group.
    model.ShowGroup(groups[static_cast<std::size_t>(std::clamp(group, 0, int(groups.size()) - 1))]);
}

} // namespace veltra
