// Cost of measuring a take, as the recorder does on its growing live buffer: 3 s, 30 s and 300 s.
// The cost must grow linearly with the length; the 3 s take should stay under a millisecond.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/audio/AudioAnalysis.h"
#include "bench/support/SpeechLikeTake.h"

namespace {

void BM_AudioMeasure(benchmark::State &state)
{
    const auto take = speechLikeTake(static_cast<double>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(quendal::AudioAnalysis::measure(take, 16000));
    state.SetComplexityN(static_cast<std::int64_t>(take.size()));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(take.size()));
}

} // namespace

BENCHMARK(BM_AudioMeasure)->Arg(3)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
