// Cost of measuring a take, as the recorder does on its growing live buffer: 3 s, 30 s and 300 s.
// The cost must grow linearly with the length; the 3 s take should stay under a millisecond.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/audio/AudioAnalysis.h"

namespace {

// Syllable-like bursts of noise over a quiet room, reproducible.
std::vector<float> speechLikeTake(double seconds)
{
    std::vector<float> take(static_cast<std::size_t>(seconds * 16000));
    std::uint32_t state = 42;
    for (std::size_t i = 0; i < take.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        const double white = static_cast<double>(state) / 2147483648.0 - 1.0;
        const double envelope = 0.002 + 0.3 * std::max(0.0, std::sin(2 * 3.14159265358979 * 3.0 * i / 16000.0));
        take[i] = static_cast<float>(envelope * white);
    }
    return take;
}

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
