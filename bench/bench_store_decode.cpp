// A full decode of the parameter image: loading sector 0 from the image file
// and recalling all eleven slots, as start-up and a preset walk do; and the
// same decoding from bytes already in memory.
#include "device/ImageLayout.h"
#include "store/ImageDecode.h"
#include "store/ParameterImage.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>

namespace {

using namespace veltra;
using namespace veltra::layout;

// Fills kTransferSize bytes with byte i = (i × 37 + 11) mod 256, e.g. i = 1 gives 48, so every run
// decodes the same input.
std::vector<std::uint8_t> SampleImage()
{
    std::vector<std::uint8_t> bytes(kTransferSize);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(i * 37 + 11);
    return bytes;
}

void BM_LoadAndRecallAllSlots(benchmark::State& state)
{
    QTemporaryDir folder;
    ParameterImage image(folder.path().toStdString());
    const auto bytes = SampleImage();
    // The file is written once; each iteration reads it back through LoadImage and recalls every
    // slot from it.
    std::ofstream(image.filePath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    for (auto _ : state) {
        bool ok = image.LoadImage().ok();
        for (int n = 0; n < kSlotCount; ++n)
            ok = image.RecallSlot(n).ok() && ok;
        if (!ok)
            state.SkipWithError("image file not readable");
        benchmark::DoNotOptimize(image.parameters());
    }
}
BENCHMARK(BM_LoadAndRecallAllSlots);

void BM_DecodeAllSlotsFromBytes(benchmark::State& state)
{
    const auto bytes = SampleImage();
    const std::span<const std::uint8_t> all(bytes);
    for (auto _ : state) {
        SystemValues system = DecodeSystemValues(all.first(kSystemBlockSize));
        benchmark::DoNotOptimize(system);
        for (int n = 0; n < kSlotCount; ++n)
            for (int g = 0; g < kGroupCount; ++g) {
                // Each group is decoded from the slot's own kSlotSize bytes starting at
                // SlotBase(n).
                GroupParameters p = DecodeGroup(all.subspan(SlotBase(n), kSlotSize), g);
                benchmark::DoNotOptimize(p);
            }
    }
    // One item is one group decode, kSlotCount × kGroupCount per iteration.
    state.SetItemsProcessed(state.iterations() * kSlotCount * kGroupCount);
}
BENCHMARK(BM_DecodeAllSlotsFromBytes);

} // namespace

BENCHMARK_MAIN();
