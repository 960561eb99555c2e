// The Words tab's search over a 20,000-word vocabulary, one call per keystroke of a typed word.
// Each iteration is one call (the prefixes of the word in turn), so the time shown is per call.
#include <random>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/foundation/files/AppPaths.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/content/VocabularyStore.h"
#include "bench/support/TypedSearch.h"

using namespace quendal;

namespace {

// German-looking words (some with umlauts, ß and capitals), each with a gloss and a translation.
void writeVocabulary(const QString &dir, int count)
{
    // The seed is fixed, so repeated runs of one build search the same words.
    std::mt19937 random(7);
    const char *syllables[] = {"ge", "haus", "bahn", "hof", "lich", "keit", "über", "män", "straße", "ein", "ver", "tür",
                               "schaft", "arbeit", "zeit", "wort", "ung", "stadt", "kind", "spiel", "öl", "frau", "berg", "see"};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(syllables) - 1);
    std::uniform_int_distribution<int> length(2, 4);
    std::string words = R"({"languages": [], "worlds": [], "words": {)";
    std::string translations = "{";
    for (int i = 0; i < count; ++i) {
        std::string word;
        for (int s = length(random); s > 0; --s)
            word += syllables[pick(random)];
        // No syllable holds a digit, so the number makes each word a unique JSON key even when the
        // same syllables are drawn twice.
        word += std::to_string(i);
        // Every third word gets a capital: "hausbahn3" becomes "Hausbahn3". Words starting with
        // "ü" or "ö" stay as they are, because their first UTF-8 byte is outside a to z.
        if (i % 3 == 0 && word[0] >= 'a' && word[0] <= 'z')
            word[0] = static_cast<char>(word[0] - 'a' + 'A');
        const std::string n = std::to_string(i);
        // The comma goes before every entry but the first. Entry 1 becomes , "hofzeit1": {"s":
        // "n", "g": "meaning 1", "r": 2}.
        words += (i ? ", \"" : "\"") + word + R"(": {"s": "n", "g": "meaning )" + n + R"(", "r": )" + std::to_string(i + 1) + "}";
        translations += (i ? ", \"" : "\"") + word + R"(": ["çeviri )" + n + R"(", "Örnek."])";
    }
    words += "}}";
    translations += "}";
    for (const auto &[name, text] : {std::pair{"vocab_de.json", &words}, std::pair{"vocab_tr.json", &translations}}) {
        QFile file(dir + "/" + name);
        // qFatal ends the process, so nothing is measured over a file that could not be written.
        if (!file.open(QIODevice::WriteOnly) || file.write(text->data(), static_cast<qint64>(text->size())) < 0)
            qFatal("cannot write %s", name);
    }
}

void searchTypedWord(benchmark::State &state, bool withTranslations)
{
    QTemporaryDir dir;
    writeVocabulary(dir.path(), 20000);
    // Set before the store is made, so that its resources are looked up in the folder just
    // written.
    AppPaths::setResourceRoot(dir.path());
    AppSettings settings(dir.path() + "/settings.ini");
    // "tr" goes with the vocab_tr.json written above; the empty value is the run without
    // translations.
    settings.setValue("nativeLanguage", withTranslations ? "tr" : "");

    {
        // The inner scope ends the store before the override is reset and before the settings and
        // the folder go.
        VocabularyStore store(settings, LearnLanguage::de, VocabularyStore::Setup{QStringList{}, {}});
        // Events must keep running on this thread for the load to be reported; the wait lasts
        // until isLoading turns false.
        while (store.isLoading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // Fails both ways round: translations wanted but empty (true == true), or not wanted but
        // present (false == false).
        if (!store.hasVocabulary() || store.translations().empty() == withTranslations)
            state.SkipWithError("vocabulary not loaded");

        // The typed word joins three of the syllables above, "bahn", "hof" and "straße", so
        // generated words can contain it whole, apart from capitals.
        bench::searchEachKeystroke(state, store, QStringLiteral("Bahnhofstraße"));
    }
    // The override outlives this function unless reset, and its folder is deleted on return.
    AppPaths::resetOverrides();
}

void BM_VocabularySearchPerKeystroke(benchmark::State &state) { searchTypedWord(state, false); }
void BM_VocabularySearchPerKeystrokeWithTranslations(benchmark::State &state) { searchTypedWord(state, true); }

BENCHMARK(BM_VocabularySearchPerKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VocabularySearchPerKeystrokeWithTranslations)->Unit(benchmark::kMillisecond);

} // namespace
