// One redraw's worth of response maths: 19 sections at 300 points, then y and colour of each
// segment. Every equaliser slider step costs one of these, the equaliser bypass eleven.
#include "device/ValueCodec.h"
#include "scales/FilterCurve.h"
#include "scales/ResponseCurve.h"

#include <benchmark/benchmark.h>

namespace {

veltra::ResponseSlots BusySlots()
{
    using namespace veltra;
    ResponseSlots slots{};
    for (int n = 0; n < 11; ++n)
        slots[n] = EqBandSection(30 + 20 * n, (n % 2) ? 25 : -30, 10 + 8 * n);
    ApplyFilterCurve(
        slots, PassKind::HighPass,
        PlanFilterCurve(PassKind::HighPass, 3, 5, false, FilterRedrawCause::SlopeChosen));
    ApplyFilterCurve(
        slots, PassKind::LowPass,
        PlanFilterCurve(PassKind::LowPass, 3, 20, false, FilterRedrawCause::SlopeChosen));
    return slots;
}

void BM_ResponseSums(benchmark::State& state)
{
    const auto slots = BusySlots();
    for (auto _ : state)
        benchmark::DoNotOptimize(veltra::SumResponse(slots));
    state.SetItemsProcessed(state.iterations() * veltra::ResponseSlotCount *
                            veltra::ResponsePointCount);
}
BENCHMARK(BM_ResponseSums);

void BM_ResponseRedraw(benchmark::State& state)
{
    auto slots = BusySlots();
    int step = 0;
    for (auto _ : state) {
        // A gain slider step: redesign one band, then the whole curve.
        slots[0] = veltra::EqBandSection(145, veltra::codec::GainStep(step++ % 101), 40);
        benchmark::DoNotOptimize(veltra::ResponseSegments(slots));
    }
}
BENCHMARK(BM_ResponseRedraw);

} // namespace

BENCHMARK_MAIN();
