// Frame encoding and the receive parser over a stream of input reports.
#include "protocol/ControlFrame.h"
#include "protocol/ReceiveParser.h"

#include <benchmark/benchmark.h>

using namespace veltra;

static void EncodeUploadBlock(benchmark::State& state)
{
    std::vector<uint8_t> payload(51, 0x5A);
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeFrame(payload));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(EncodeUploadBlock);

static void ParseBlockReports(benchmark::State& state)
{
    // One 65-byte input report carrying a 37-byte block frame, as the amplifier
    // sends during a retrieval.
    std::vector<uint8_t> payload(37, 0x11);
    payload[0] = 0x05;
    payload[1] = 0x2F;
    const auto frame = EncodeFrame(payload, 0x2A, 3);
    std::vector<uint8_t> report(65, 0);
    std::copy(frame.begin(), frame.end(), report.begin() + 1);
    ReceiveParser parser;
    std::size_t frames = 0;
    for (auto _ : state) {
        for (uint8_t b : report)
            frames += parser.feed(b);
    }
    benchmark::DoNotOptimize(frames);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(report.size()));
    state.SetItemsProcessed(static_cast<int64_t>(frames));
}
BENCHMARK(ParseBlockReports);

BENCHMARK_MAIN();
