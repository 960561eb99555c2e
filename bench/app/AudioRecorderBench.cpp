// What the recorder costs the user-interface thread over a whole take: every chunk's level and
// peak, and the live measurement of the whole take every 8000 samples, which grows with the
// take. A 60 s take must cost well under 1 % of its own duration (the counter "share").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/audio/AudioRecorder.h"
#include "tests/support/FakeAudioInput.h"
#include "bench/support/SpeechLikeTake.h"

namespace {

void BM_RecorderWholeTake(benchmark::State &state)
{
    const double seconds = static_cast<double>(state.range(0));
    const std::vector<float> take = speechLikeTake(seconds, 7);
    constexpr std::size_t kChunk = 683;
    double spent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        quendal::AudioRecorder recorder(std::make_shared<quendal::testing::FakeAudioInput>());
        recorder.start();
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        for (std::size_t at = 0; at < take.size(); at += kChunk)
            recorder.handleChunk(std::span(take).subspan(at, std::min(kChunk, take.size() - at)));
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        benchmark::DoNotOptimize(recorder.liveMeasurement());
    }
    state.counters["share"] = spent / (static_cast<double>(state.iterations()) * seconds);
}

} // namespace

BENCHMARK(BM_RecorderWholeTake)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);
