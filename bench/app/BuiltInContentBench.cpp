// The built-in German content as the app reads it: loading the vocabulary with a translation
// (what the Learn and Words tabs wait for), the Words tab's search per keystroke, the sound road
// catalogue's word bank and its draws. Run before and after the course grows to see what the
// larger files cost.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "QuendalPaths.h"
#include "bench/support/WaitFor.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/files/AppPaths.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/time/Clock.h"
#include "app/road/model/RoadCatalog.h"
#include "core/road/RoadBuilders.h"
#include "bench/support/TypedSearch.h"

using namespace quendal;
using quendal::bench::waitFor;

namespace {

// Points the app's resources at the repository's (or at QUENDAL_BENCH_RESOURCES, e.g. an older
// commit's resources to compare with) and gives it a settings file of its own.
class BuiltInContent {
public:
    BuiltInContent()
    {
        const QString other = qEnvironmentVariable("QUENDAL_BENCH_RESOURCES");
        AppPaths::setResourceRoot(other.isEmpty() ? QString::fromUtf8(QUENDAL_SOURCE_DIR) + "/resources" : other);
        m_settings.setValue("nativeLanguage", "tr");
    }
    ~BuiltInContent() { AppPaths::resetOverrides(); }

    AppSettings &settings() { return m_settings; }

private:
    QTemporaryDir m_dir;
    AppSettings m_settings{m_dir.path() + "/settings.ini"};
};

void BM_BuiltInVocabularyLoad(benchmark::State &state)
{
    BuiltInContent content;
    std::size_t words = 0;
    for (auto _ : state) {
        VocabularyStore store(content.settings(), LearnLanguage::de);
        if (!waitFor([&] { return !store.isLoading(); }) || !store.hasVocabulary() || store.translations().empty()) {
            state.SkipWithError("vocabulary not loaded");
            return;
        }
        words = store.vocabulary()->entries().size();
    }
    state.counters["words"] = double(words);
}

void BM_BuiltInWordsSearchPerKeystroke(benchmark::State &state)
{
    BuiltInContent content;
    VocabularyStore store(content.settings(), LearnLanguage::de);
    if (!waitFor([&] { return !store.isLoading(); }) || !store.hasVocabulary()) {
        state.SkipWithError("vocabulary not loaded");
        return;
    }
    bench::searchEachKeystroke(state, store, QStringLiteral("Entschuldigung"));
}

void BM_BuiltInWordBankLoad(benchmark::State &state)
{
    BuiltInContent content;
    for (auto _ : state) {
        RoadCatalog catalog(LearnLanguage::de, RoadCatalog::Setup{std::make_shared<SystemClock>(), 1, {}});
        if (!waitFor([&] { return catalog.isLoaded(); }) || !catalog.wordBank()) {
            state.SkipWithError("word bank not loaded");
            return;
        }
    }
}

// One random-words road of A1, the list of every topic's road as the road's start screen shows
// it, and one topic's road opened from that list.
void BM_BuiltInRoadDraws(benchmark::State &state)
{
    BuiltInContent content;
    VocabularyStore store(content.settings(), LearnLanguage::de);
    RoadCatalog catalog(LearnLanguage::de, RoadCatalog::Setup{std::make_shared<SystemClock>(), 1, {}});
    if (!waitFor([&] { return !store.isLoading() && catalog.isLoaded(); }) || !store.hasVocabulary()) {
        state.SkipWithError("content not loaded");
        return;
    }
    SeededGenerator random(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(catalog.randomWordsLevel(CEFRLevel::a1, store));
        const auto roads = catalog.topicRoads(store);
        const std::string &opened = roads.at(roads.size() / 2).id;
        benchmark::DoNotOptimize(RoadBuilders::topicLevel(*store.vocabulary()->topic(opened.substr(7)), random));
    }
}

BENCHMARK(BM_BuiltInVocabularyLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuiltInWordsSearchPerKeystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuiltInWordBankLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuiltInRoadDraws)->Unit(benchmark::kMicrosecond);

} // namespace
