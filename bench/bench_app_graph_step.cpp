// One band slider step as the graph sees it: the band's section designed, the curve summed
// from all 19 sections (5,700 evaluations) and turned into segments, then the graph painted
// (cached grid, 299 coloured segments, handles) into a pixmap of its window size.
#include "app/GraphView.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QPixmap>
#include <benchmark/benchmark.h>

namespace {

using namespace veltra;

GroupParameters ShapedGroup()
{
    GroupParameters g;
    for (std::size_t b = 0; b < g.bands.size(); ++b)
        g.bands[b] = {static_cast<int>(30 + 4 * b), static_cast<std::uint8_t>(30 + 20 * b), 40};
    g.highPass = {3, 3, 0, 0};
    g.lowPass = {26, 3, 0, 0};
    return g;
}

void BandStepSectionsAndCurve(benchmark::State& state)
{
    GraphModel model;
    model.ShowGroup(ShapedGroup());
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 100;
        model.Redraw(EqSlotFirst + 3, EqBandSection(140, step - 50, 40));
        benchmark::DoNotOptimize(model.segments());
    }
}
BENCHMARK(BandStepSectionsAndCurve);

void BandStepWithPainting(benchmark::State& state)
{
    GraphModel model;
    GraphDrag drag(model, {});
    GraphView view(model, drag);
    view.resize(TwipsToPixels(7335), TwipsToPixels(4080));
    model.ShowGroup(ShapedGroup());
    QPixmap target(view.size());
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 100;
        model.Redraw(EqSlotFirst + 3, EqBandSection(140, step - 50, 40));
        // The curve itself; the handles and captions repaint only where one moved.
        view.render(&target, {}, {}, QWidget::DrawWindowBackground);
    }
}
BENCHMARK(BandStepWithPainting);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
