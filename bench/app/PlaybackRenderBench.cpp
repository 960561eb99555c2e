// What the audio thread spends rendering: the scrub player's grains with a moving finger, and
// the playback graph at normal and changed rate. The counter "share" is the time spent per
// second of sound; it must stay far below 1 for the real-time thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "tests/support/FakeAudioOutput.h"
#include "app/audio/PlaybackGraph.h"
#include "app/audio/ScrubState.h"

namespace {

constexpr int kPass = 256;

std::vector<float> tone(int count)
{
    std::vector<float> s(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<float>(0.5 * std::sin(i * 0.1728));
    return s;
}

void BM_ScrubRender(benchmark::State &state)
{
    quendal::ScrubState scrub;
    scrub.handOver(tone(16000 * 5), true);
    scrub.setActive(true);
    std::vector<float> out(kPass);
    long passes = 0;
    double spent = 0;
    for (auto _ : state) {
        scrub.setTarget(static_cast<double>((passes * 97) % 70000));
        const auto begin = std::chrono::steady_clock::now();
        scrub.render(out.data(), kPass);
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        benchmark::DoNotOptimize(out.data());
        ++passes;
    }
    state.counters["share"] = spent / (static_cast<double>(passes) * kPass / 16000.0);
}

void BM_GraphRender(benchmark::State &state)
{
    const float rate = static_cast<float>(state.range(0)) / 100.0f;
    auto output = std::make_shared<quendal::FakeAudioOutput>();
    quendal::PlaybackGraph graph(output, 16000);
    graph.setRate(rate);
    graph.start();
    // Long enough that no completion falls due while measuring.
    auto samples = std::make_shared<const std::vector<float>>(tone(16000 * 400));
    graph.schedule(samples, 0, static_cast<std::int64_t>(samples->size()), {});
    graph.play();
    long passes = 0;
    double spent = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        const auto out = output->pull(kPass);
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        benchmark::DoNotOptimize(out.data());
        ++passes;
        if (passes % 4096 == 0) {
            state.PauseTiming();
            output->clearPlayed();
            state.ResumeTiming();
        }
    }
    state.counters["share"] = spent / (static_cast<double>(passes) * kPass / 16000.0);
}

} // namespace

BENCHMARK(BM_ScrubRender)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphRender)->Arg(100)->Arg(50)->Arg(200)->Iterations(10000)->Unit(benchmark::kMicrosecond);
