// The practice screen's work after a take, from its end to the verdict, as the screen runs it:
// the real PracticePipeline on the screen's speaking turn (its microphone a fake: the take is
// given) and RibbonEngine on the model worker with the built-in German model
// (prepared and loaded as the app does, warm-up included), a 3 s take of "Guten Morgen" and the
// band's template of a reference recording made before the take. Each iteration is the first
// take of its text (a new pipeline: the reference's self-test is not yet cached), and a live
// colouring of the whole recording so far (the take and 2 s before it) has just started when the
// take ends, the worst moment to end it. Figures: the median and slowest time per take.
//
// Arguments: threads (0: the count the model chose at load), busy threads per processor in the
// background, and where the reference's self-test comes from (1: the template, judged when the
// model coloured it; 0: a model run after the take, as before). Run pinned:
//   taskset -c 2,3 build/bench/speech_bench --benchmark_filter=Practice
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>

#include "app/foundation/time/AppTime.h"
#include "app/foundation/time/SerialQueue.h"
#include "app/package/model/torch/TorchModelRuntime.h"
#include "app/package/model/torch/TorchThreads.h"
#include "app/practice/PracticePipeline.h"
#include "app/speech/RibbonEngine.h"
#include "app/speech/turn/SpeakingTurn.h"
#include "bench/support/BuiltInModel.h"
#include "bench/support/BusyLoad.h"
#include "bench/support/LoadedSpeechModels.h"
#include "bench/support/SpeechLikeTake.h"
#include "tests/support/FakeAudioInput.h"
#include "QuendalPaths.h"

using namespace quendal;
using Wall = std::chrono::steady_clock;

namespace {

const QString kText = QStringLiteral("Guten Morgen");
constexpr double kTakeSeconds = 3.0;
// Recorded before the speech began: a hands-free take is cut from a longer recording.
constexpr double kLeadSeconds = 2.0;
constexpr int kTakes = 15;

std::shared_ptr<const quendal::Clock> unownedClock()
{
    return std::shared_ptr<const quendal::Clock>(std::shared_ptr<const quendal::Clock>(), &AppTime::clock());
}

std::shared_ptr<Scheduler> unownedScheduler()
{
    return std::shared_ptr<Scheduler>(std::shared_ptr<Scheduler>(), &AppTime::scheduler());
}

// Runs the UI thread's events until `done` holds.
template <class Done> void pumpUntil(SerialQueue &worker, Done done)
{
    while (!done()) {
        worker.drain();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

void BM_PracticeAfterTake(benchmark::State &state)
{
    const int threads = int(state.range(0));
    const bool templateJudged = state.range(2) != 0;
    std::optional<bench::BuiltIn> builtIn;
    try {
        static TorchModelRuntime runtime;
        builtIn = bench::builtInModel(runtime, QUENDAL_BENCH_MODEL_DIR);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return;
    }
    bench::LoadedSpeechModels models(bench::builtInAtThreads(*builtIn, threads), builtIn->classMap, builtIn->lexicon);
    // A template made without the model carries no verdicts: the self-test then runs the model.
    bench::LoadedSpeechModels withoutModel(nullptr, builtIn->classMap, builtIn->lexicon);
    SerialQueue worker(QStringLiteral("bench.practice.model"));
    RibbonEngine ribbon(RibbonEngine::Services{&worker, unownedClock()});
    const std::vector<float> reference = speechLikeTake(1.5, 7);
    ribbon.loadTemplate(kText, templateJudged ? models : withoutModel, nullptr,
                        [reference](auto done) { done(reference); });
    pumpUntil(worker, [&] { return !ribbon.templateSamples().empty(); });

    const std::vector<float> take = speechLikeTake(kTakeSeconds);
    std::vector<float> recording = speechLikeTake(kLeadSeconds, 3);
    recording.insert(recording.end(), take.begin(), take.end());

    const bench::BusyLoad load(int(state.range(1)));
    std::vector<double> times;
    for (auto _ : state) {
        SpeakingTurn turn(SpeakingTurnSettings::create(QualityThresholds::standard(), SpeakingTurnJudge::byScreen),
                          SpeakingTurn::Services{unownedClock(), unownedScheduler(), worker, {},
                                                 std::make_shared<testing::FakeAudioInput>()});
        PracticePipeline pipeline({turn, models, nullptr, nullptr, &ribbon, unownedClock()});
        ribbon.resetLive();
        std::optional<PracticeAssessment> outcome;
        PracticeAssessHooks hooks{[](bool) {}, [] { return true; }, [&](PracticeAssessment o) { outcome = std::move(o); }};

        const auto start = Wall::now();
        ribbon.appendLive(recording, models); // the live colouring under way as the take ends
        pipeline.assess(PracticeTake{1, kText, take, std::nullopt}, std::move(hooks));
        pumpUntil(worker, [&] { return outcome.has_value() && !ribbon.liveRunning(); });
        const double seconds = std::chrono::duration<double>(Wall::now() - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000);
        if (outcome->error) {
            state.SkipWithError(outcome->error->toStdString().c_str());
            return;
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["max_ms"] = times.back();
}

} // namespace

BENCHMARK(BM_PracticeAfterTake)
    ->ArgNames({"threads", "load", "judged"})
    ->ArgsProduct({{0, 1, 2}, {0, 2}, {1, 0}})
    ->Iterations(kTakes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
