// The whole assessment of a 3 s take (model run, alignment, verdicts) as the speaking check runs
// it: with the built-in German model (tools/model/german/, when it has been trained) and with
// the large-geometry benchmark model (made and prepared into the build folder on first use).
//
// Run it niced: nice -n 19 build/bench/speech_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include <QFile>
#include <QString>

#include "app/package/model/PhonemeVocabulary.h"
#include "app/package/model/torch/TorchModelRuntime.h"
#include "app/speech/PronunciationAssessor.h"
#include "bench/support/BenchModels.h"
#include "bench/support/BuiltInModel.h"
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

void assessTake(benchmark::State &state, const PronunciationAssessor &assessor)
{
    const std::vector<float> take = speechLikeTake(3.0);
    assessor.assess(take, kWord); // the first run sets up kernels and buffers
    for (auto _ : state)
        benchmark::DoNotOptimize(assessor.assess(take, kWord));
    // Wall time per second of audio (the model runs on several threads).
    state.counters["rtf"] = benchmark::Counter(3.0, benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_AssessBuiltInModel(benchmark::State &state)
{
    const fs::path folder = fs::path(QUENDAL_SOURCE_DIR) / "tools/model/german";
    const fs::path model = folder / "PhonemeRecognizer.pt";
    const auto lexicon = germanLexicon();
    if (!fs::exists(model) || !lexicon) {
        state.SkipWithError("the built-in model tools/model/german/PhonemeRecognizer.pt is missing");
        return;
    }
    try {
        const auto vocabulary = PhonemeVocabulary::read(QString::fromStdString(folder.string()));
        TorchModelRuntime runtime;
        const PronunciationAssessor assessor(
            preparedModel(runtime, model, kFolder / "builtin.prepared.pt", int(vocabulary.size())),
            PhonemeScoring::ClassMap(vocabulary, "de"), lexicon);
        assessTake(state, assessor);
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

BENCHMARK(BM_AssessBuiltInModel)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_AssessLargeModel)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
