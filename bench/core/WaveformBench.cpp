// Cost of reducing a take to waveform bars, as the waveform view does on every redraw: 3 s and
// 30 s over a 390-point view (130 bars). One pass over the samples: the cost grows linearly.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/support/SpeechLikeTake.h"
#include "core/visuals/Waveform.h"

namespace {

void BM_WaveformReduce(benchmark::State &state)
{
    const auto take = speechLikeTake(static_cast<double>(state.range(0)));
    const int bars = quendal::Waveform::barCount(390);
    for (auto _ : state)
        benchmark::DoNotOptimize(quendal::Waveform::reduce(take, bars));
    state.SetComplexityN(static_cast<std::int64_t>(take.size()));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(take.size()));
}

} // namespace

BENCHMARK(BM_WaveformReduce)->Arg(3)->Arg(30)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
