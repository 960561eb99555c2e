// The whole assessment of a 3 s take (model run, alignment, verdicts) as the speaking check runs
// it: with the built-in German model (tools/model/german/) at one and two threads, with and
// without a background load, its first assessment after loading, its int8 and float variants,
// its model run alone for a 1 s word and a 3 s take; and with the large-geometry benchmark model (made and prepared into the build folder on first
// use). Figures are medians per take.
//
// Run it pinned: taskset -c 2,3 build/bench/speech_bench --benchmark_filter=Assess
// (OMP_WAIT_POLICY=passive or GOMP_SPINCOUNT=<n> in front change how libgomp's idle threads wait).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <set>
#include <string>

#include <QFile>
#include <QString>

#include "app/package/model/PhonemeVocabulary.h"
#include "app/package/model/torch/TorchModelRuntime.h"
#include "app/package/model/torch/TorchThreads.h"
#include "app/speech/PronunciationAssessor.h"
#include "bench/support/BenchModels.h"
#include "bench/support/BuiltInModel.h"
#include "bench/support/BusyLoad.h"
#include "bench/support/SpeechLikeTake.h"
#include "QuendalPaths.h"

using namespace quendal;
using bench::germanLexicon;
using bench::preparedModel;
namespace fs = std::filesystem;

namespace {

const fs::path kFolder = QUENDAL_BENCH_MODEL_DIR;
const char kWord[] = "Mantel";

// A vocabulary of the lexicon's classes (blank first), `size` tokens in all, as large models
// have more tokens than classes.
PhonemeScoring::Vocabulary vocabularyOfSize(const Lexicon &lexicon, int size)
{
    std::set<std::string> classes;
    for (const auto &[word, phones] : lexicon.words)
        classes.insert(phones.begin(), phones.end());
    PhonemeScoring::Vocabulary vocabulary{{"<pad>", 0}};
    long long id = 1;
    for (const auto &c : classes)
        if (id < size)
            vocabulary[c] = id++;
    for (; id < size; ++id)
        vocabulary["<unused" + std::to_string(id) + ">"] = id;
    return vocabulary;
}

using Wall = std::chrono::steady_clock;

double millisecondsSince(Wall::time_point start)
{
    return std::chrono::duration<double, std::milli>(Wall::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void assessTake(benchmark::State &state, const PronunciationAssessor &assessor)
{
    const std::vector<float> take = speechLikeTake(3.0);
    assessor.assess(take, kWord); // the first run sets up kernels and buffers
    std::vector<double> times;
    double threads = 0;
    for (auto _ : state) {
        const auto start = Wall::now();
        benchmark::DoNotOptimize(assessor.assess(take, kWord));
        times.push_back(millisecondsSince(start));
        threads += TorchThreads::current(); // the count the run had
    }
    state.counters["median_ms"] = median(times);
    state.counters["mean_ms"] = std::accumulate(times.begin(), times.end(), 0.0) / double(times.size());
    state.counters["mean_threads"] = threads / double(times.size());
    // Wall time per second of audio (the model runs on several threads).
    state.counters["rtf"] = benchmark::Counter(3.0, benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// The built-in model at a given intra-op thread count (0: as the app runs it, the counts chosen
// at load; -2: choosing at every run between one thread and two) with busy threads per processor
// in the background. Choosing must never be slower than one thread.
void BM_AssessBuiltInModel(benchmark::State &state)
{
    try {
        static TorchModelRuntime runtime;
        const bench::BuiltIn builtIn = bench::builtInModel(runtime, kFolder);
        const PronunciationAssessor assessor(bench::builtInAtThreads(builtIn, int(state.range(0))), builtIn.classMap,
                                             builtIn.lexicon);
        const bench::BusyLoad load(int(state.range(1)));
        assessTake(state, assessor);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

// The built-in model's run alone, on one thread as the app runs it, for a take of `seconds`: the
// larger part of an assessment; the silence the model adds around every take is a fixed share.
void BM_BuiltInModelRun(benchmark::State &state)
{
    try {
        static TorchModelRuntime runtime;
        const bench::BuiltIn builtIn = bench::builtInModel(runtime, kFolder);
        TorchThreads::configure();
        TorchThreads::use(1);
        const std::vector<float> take = speechLikeTake(double(state.range(0)));
        builtIn.model->run(take);
        std::vector<double> times;
        for (auto _ : state) {
            const auto start = Wall::now();
            benchmark::DoNotOptimize(builtIn.model->run(take));
            times.push_back(millisecondsSince(start));
        }
        state.counters["median_ms"] = median(times);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

// The first assessment of a 3 s take after the model was loaded as the app loads it (the
// loader's one-second probe included), against the later ones: warm-up 1 loads it as the app
// does now, 0 as before (no warm-up; one thread for both).
void BM_FirstAssessmentAfterLoad(benchmark::State &state)
{
    const bool warm = state.range(0) != 0;
    const std::vector<float> take = speechLikeTake(3.0);
    const std::vector<float> probe(16000, 0.0f);
    std::vector<double> first, later, loads;
    try {
        static TorchModelRuntime runtime;
        const bench::BuiltIn builtIn = bench::builtInModel(runtime, kFolder);
        const fs::path prepared = kFolder / "builtin.prepared.pt";
        for (auto _ : state) {
            const auto loadStart = Wall::now();
            auto model = warm ? runtime.load(prepared, ComputeUnits::all) : TorchModelRuntime::loadCold(prepared);
            TorchThreads::use(1);
            model->run(probe);
            loads.push_back(millisecondsSince(loadStart));
            const PronunciationAssessor assessor(model, builtIn.classMap, builtIn.lexicon);
            auto start = Wall::now();
            benchmark::DoNotOptimize(assessor.assess(take, kWord));
            first.push_back(millisecondsSince(start));
            state.SetIterationTime(first.back() / 1000);
            std::vector<double> runs;
            for (int i = 0; i < 5; ++i) {
                start = Wall::now();
                benchmark::DoNotOptimize(assessor.assess(take, kWord));
                runs.push_back(millisecondsSince(start));
            }
            later.push_back(median(runs));
        }
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["first_ms"] = median(first);
    state.counters["warm_ms"] = median(later);
    state.counters["first_over_warm"] = median(first) / median(later);
    state.counters["load_ms"] = median(loads);
}

// The built-in model prepared three ways, each run on one thread: as float, with the int8
// layers the probe accepts, and as preparation now chooses (the faster of the two).
void BM_BuiltInPreparation(benchmark::State &state)
{
    static const TorchModelRuntime::Quantization kinds[] = {TorchModelRuntime::Quantization::never,
                                                            TorchModelRuntime::Quantization::automatic,
                                                            TorchModelRuntime::Quantization::fastest};
    static const char *const names[] = {"float", "int8", "fastest"};
    const auto kind = kinds[state.range(0)];
    try {
        static TorchModelRuntime runtime;
        const fs::path file = kFolder / ("builtin." + std::string(names[state.range(0)]) + ".pt");
        const fs::path temporary = file.string() + ".new";
        fs::create_directories(kFolder);
        const auto lexicon = bench::germanLexicon();
        const auto vocabulary = PhonemeVocabulary::read(QString::fromStdString(bench::builtInFolder().string()));
        const PreparedModelInfo info =
            runtime.prepare(bench::builtInFolder() / "PhonemeRecognizer.pt", temporary, int(vocabulary.size()), kind);
        fs::rename(temporary, file);
        auto model = runtime.load(file, ComputeUnits::all);
        TorchThreads::use(1);
        const PronunciationAssessor assessor(model, PhonemeScoring::ClassMap(vocabulary, "de"), lexicon);
        assessTake(state, assessor);
        state.counters["int8_layers"] = info.int8Layers;
        state.counters["kept_float"] = info.keptFloat;
        state.counters["probe_int8_ms"] = info.int8Seconds * 1000;
        state.counters["probe_float_ms"] = info.floatSeconds * 1000;
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

void BM_AssessLargeModel(benchmark::State &state)
{
    constexpr int kClasses = 64; // the benchmark model's output columns
    const fs::path model = kFolder / "large.pt";
    const auto lexicon = germanLexicon();
    if (!lexicon || !bench::ensureLargeModel(model, QUENDAL_PYTHON, QUENDAL_SOURCE_DIR)) {
        state.SkipWithError("the large benchmark model could not be made");
        return;
    }
    try {
        TorchModelRuntime runtime;
        const PronunciationAssessor assessor(preparedModel(runtime, model, kFolder / "large.prepared.pt", kClasses),
                                             PhonemeScoring::ClassMap(vocabularyOfSize(*lexicon, kClasses), "de"),
                                             lexicon);
        assessTake(state, assessor);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

} // namespace

BENCHMARK(BM_AssessBuiltInModel)
    ->ArgNames({"threads", "load"})
    ->ArgsProduct({{0, 1, 2, -2}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
BENCHMARK(BM_BuiltInModelRun)->ArgName("seconds")->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_FirstAssessmentAfterLoad)->ArgName("warmup")->Arg(0)->Arg(1)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuiltInPreparation)->ArgName("kind")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_AssessLargeModel)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
