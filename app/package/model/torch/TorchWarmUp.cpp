#include "app/package/model/torch/TorchWarmUp.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "app/package/model/ModelContract.h"
#include "app/package/model/torch/TorchThreads.h"

namespace quendal::TorchWarmUp {

namespace {

// A voiced hum under syllable-like bursts of noise, the same every time: the model does the
// work of speech on it, which silence does not always ask of it.
std::vector<float> speechLike(double seconds)
{
    std::vector<float> out(static_cast<std::size_t>(seconds * ModelContract::kSampleRate));
    std::uint32_t state = 7;
    for (std::size_t i = 0; i < out.size(); ++i) {
        state = state * 1103515245u + 12345u;
        const double t = double(i) / ModelContract::kSampleRate;
        const double noise = double(state >> 8) / double(1u << 24) - 0.5;
        const double syllable = std::max(0.0, std::sin(2 * std::numbers::pi * 4.0 * t));
        out[i] = float(syllable * (0.2 * std::sin(2 * std::numbers::pi * 140.0 * t) + 0.1 * noise));
    }
    return out;
}

double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

Result run(const TorchPhonemeModel &model)
{
    const std::vector<float> second = speechLike(1.0);
    const std::vector<float> take = speechLike(3.0);
    const int count = TorchThreads::fixed() ? TorchThreads::configure() : TorchThreads::defaultCount();
    // The profiling run and the optimising one, on one thread: on a busy processor every step of
    // a run on more threads waits for the slowest of them.
    TorchThreads::use(1);
    model.run(second);
    model.run(second);

    Result result;
    double start = TorchThreads::processorSeconds();
    model.run(second);
    // One thread: all of the run's work is this thread's, whatever else the processor does.
    result.oneThreadSeconds = TorchThreads::processorSeconds() - start;

    if (TorchThreads::fixed()) {
        result.threads = TorchThreads::use(count);
    } else if (result.oneThreadSeconds < kOneThreadSeconds || count == 1) {
        result.threads = 1;
    } else {
        start = wallSeconds();
        model.run(second);
        const double oneThreadWall = wallSeconds() - start;
        TorchThreads::use(count);
        model.run(second); // the pool's threads start
        start = wallSeconds();
        model.run(second);
        result.threads = wallSeconds() - start < oneThreadWall ? count : 1;
        TorchThreads::use(result.threads);
    }
    // A take's length, at the count its runs will have.
    model.run(take);
    return result;
}

} // namespace quendal::TorchWarmUp
