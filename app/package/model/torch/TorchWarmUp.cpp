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

Result run(TorchPhonemeModel &model, std::optional<int> choose)
{
    const std::vector<float> second = speechLike(1.0);
    const std::vector<float> take = speechLike(3.0);
    const int count = choose                  ? std::clamp(*choose, 1, TorchThreads::usableProcessors())
                      : TorchThreads::fixed() ? TorchThreads::configure()
                                              : TorchThreads::defaultCount();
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

    if (TorchThreads::fixed() && !choose) {
        model.setThreads(ThreadChoice::fixed(TorchThreads::use(count)));
    } else if ((result.oneThreadSeconds < kOneThreadSeconds && !choose) || count == 1) {
        model.setThreads(ThreadChoice::fixed(1));
    } else {
        // The work of a run whatever its length, from a take and the second on one thread: the
        // choice compares runs of different lengths by it.
        start = TorchThreads::processorSeconds();
        model.run(take);
        const double takeSeconds = TorchThreads::processorSeconds() - start;
        const double perSample = (takeSeconds - result.oneThreadSeconds) / double(take.size() - second.size());
        const double fixedSamples = perSample > 0 ? std::clamp(result.oneThreadSeconds / perSample - double(second.size()),
                                                               0.0, kMostFixedSeconds * ModelContract::kSampleRate)
                                                  : 0.0;
        ThreadChoice choice = ThreadChoice::between(TorchThreads::use(count), fixedSamples);
        // Each count's first estimate: the wall time of its run over the second.
        TorchThreads::use(1);
        start = wallSeconds();
        model.run(second);
        choice.record(1, wallSeconds() - start, second.size());
        TorchThreads::use(choice.most());
        model.run(second); // the pool's threads start
        start = wallSeconds();
        model.run(second);
        choice.record(choice.most(), wallSeconds() - start, second.size());
        model.setThreads(choice);
    }
    result.threads = model.nextThreads().value_or(1);
    // A take's length, at the count its runs will have.
    model.run(take);
    return result;
}

} // namespace quendal::TorchWarmUp
