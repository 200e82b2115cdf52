// Fitting eleven bands to a room correction of eleven filters and two shelves: what the import
// preview waits for before it shows the fitted bands. Run with --benchmark_repetitions=5 for the
// median of five.
#include "filters/FilterImport.h"

#include <benchmark/benchmark.h>

namespace {

// The room correction as text: eleven peaking (PK) filters with centre, gain and Q, then a low
// (LS) and a high (HS) shelf given only centre and gain.
const char* const RoomFile = "Filter  1: ON  PK  Fc 42.5 Hz  Gain -7.6 dB  Q 5.12\n"
                             "Filter  2: ON  PK  Fc 63.0 Hz  Gain -4.5 dB  Q 4.32\n"
                             "Filter  3: ON  PK  Fc 97.3 Hz  Gain -9.1 dB  Q 7.80\n"
                             "Filter  4: ON  PK  Fc 148 Hz  Gain 3.3 dB  Q 2.10\n"
                             "Filter  5: ON  PK  Fc 231 Hz  Gain -5.2 dB  Q 3.60\n"
                             "Filter  6: ON  PK  Fc 410 Hz  Gain -3.0 dB  Q 5.00\n"
                             "Filter  7: ON  PK  Fc 780 Hz  Gain 2.0 dB  Q 1.50\n"
                             "Filter  8: ON  PK  Fc 1300 Hz  Gain -2.5 dB  Q 2.50\n"
                             "Filter  9: ON  PK  Fc 2470 Hz  Gain 2.1 dB  Q 1.07\n"
                             "Filter 10: ON  PK  Fc 5200 Hz  Gain -3.4 dB  Q 3.00\n"
                             "Filter 11: ON  PK  Fc 11000 Hz  Gain 1.5 dB  Q 0.90\n"
                             "Filter 12: ON  LS  Fc 80 Hz  Gain 3 dB\n"
                             "Filter 13: ON  HS  Fc 8000 Hz  Gain -2 dB\n";

void BM_FitElevenBands(benchmark::State& state)
{
    using namespace veltra::filters;
    // Every band of the starting set holds the same values, and the same set is passed as both
    // entries of the second argument to the import.
    veltra::filters::EqBands flat{};
    flat.fill({50, 100, 14});
    const FilterImportResult result = ImportFilterText(RoomFile, {flat, flat});
    // A failed parse skips the benchmark with the parser's message instead of timing a fit of
    // nothing.
    if (!result.ok()) {
        state.SkipWithError(result.error.c_str());
        return;
    }
    for (auto _ : state) {
        // Each iteration fits a fresh copy of the first parsed import, so no fit starts from an
        // earlier result.
        FilterImport import = result.imports[0];
        FitImport(import);
        // Marking the fitted bands as used keeps the fit from being optimised away.
        benchmark::DoNotOptimize(import.fitted);
    }
}
BENCHMARK(BM_FitElevenBands)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
