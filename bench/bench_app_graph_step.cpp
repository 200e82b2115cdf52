// One band slider step as the graph sees it: the band's section designed, the curve summed
// from all 19 sections (5,700 evaluations) and turned into segments, then the graph painted
// (cached grid, 299 coloured segments, handles) into a pixmap of its window size.
#include "BenchDisplay.h"
#include "app/graph/GraphView.h"
#include "device/ValueCodec.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QPixmap>
#include <benchmark/benchmark.h>

namespace {

using namespace veltra;

ResponseSlots ShapedSections()
{
    ResponseSlots sections{};
    for (int b = 0; b < 11; ++b)
        StoreSection(sections, b, EqBandSection(30 + 20 * b, 4 * b - 20, 40));
    for (int s = 0; s < PassSlotCount; ++s) {
        StoreSection(sections, HighPassSlotFirst + s, DesignPassSection(PassKind::HighPass, 40, 4));
        StoreSection(sections, LowPassSlotFirst + s, DesignPassSection(PassKind::LowPass, 8000, 4));
    }
    return sections;
}

void BandStepSectionsAndCurve(benchmark::State& state)
{
    GraphModel model;
    ResponseSlots sections = ShapedSections();
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 100;
        StoreSection(sections, EqSlotFirst + 3, EqBandSection(140, codec::GainStep(step), 40));
        model.SetSections(sections);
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
    ResponseSlots sections = ShapedSections();
    QPixmap target(view.size());
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 100;
        StoreSection(sections, EqSlotFirst + 3, EqBandSection(140, codec::GainStep(step), 40));
        model.SetSections(sections);
        // The curve itself; the handles and captions repaint only where one moved.
        view.render(&target, {}, {}, QWidget::DrawWindowBackground);
    }
}
BENCHMARK(BandStepWithPainting);

} // namespace

int main(int argc, char** argv)
{
    veltra::bench::OffscreenUnlessOnDisplay();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
