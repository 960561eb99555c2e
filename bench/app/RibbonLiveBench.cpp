// What one microphone chunk costs the live ribbon: the whole recording's thickness, the latest
// colours and the trim are rebuilt on every chunk (the model runs elsewhere, at most every
// 4,800 samples). The time per chunk grows with the recording; at 10 s it must stay well below
// a chunk's own 43 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "app/foundation/time/SerialQueue.h"
#include "app/speech/RibbonEngine.h"
#include "app/speech/SpeechModels.h"

using namespace quendal;

namespace {

// No model loaded: the chunks rebuild the ribbon and start no colouring run.
class NoModels final : public SpeechModels {
public:
    ModelStoreState state() const override { return ModelStoreState::checking(); }
    std::shared_ptr<const PhonemeModel> model() const override { return nullptr; }
    std::optional<PhonemeScoring::ClassMap> classMap() const override { return std::nullopt; }
    std::shared_ptr<const Lexicon> lexicon() const override { return nullptr; }
    void reloadCPUOnly(std::function<void(bool)> done) override { done(false); }
};

// One chunk added to a recording of `seconds`.
void BM_AppendLiveChunk(benchmark::State &state)
{
    const auto samples = std::size_t(state.range(0)) * 16000;
    std::vector<float> recording(samples);
    for (std::size_t i = 0; i < samples; ++i)
        recording[i] = float(0.3 * std::sin(double(i) * 0.05) * (1.0 + std::sin(double(i) / 4000.0)));
    SerialQueue worker(QStringLiteral("bench.ribbon"));
    RibbonEngine engine(RibbonEngine::Services{&worker, nullptr});
    const NoModels models;
    for (auto _ : state)
        engine.appendLive(recording, models);
    benchmark::DoNotOptimize(engine.liveFrames().size());
}
BENCHMARK(BM_AppendLiveChunk)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMicrosecond);

} // namespace
