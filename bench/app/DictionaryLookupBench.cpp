// Suggesting a translation from the installed German–English dictionary (the largest FreeDict
// one Debian ships: a 12 MB index, 100 MB of text in 1 700 chunks). Goals: the first look-up,
// opening the dictionary included, within 50 ms; a look-up in an open dictionary within 5 ms.
// The round trip through the translator adds the worker hop and the reply on the UI thread.
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include "app/words/DictionaryFile.h"
#include "app/words/DictionaryTranslator.h"
#include "core/dictionary/DictionaryError.h"

using namespace quendal;

namespace {

const QString kBase = QLatin1String(DictionaryTranslator::kSystemFolder) + QLatin1String("/freedict-deu-eng");

// Words spread over the whole text, more of them than the chunks an open dictionary keeps.
const std::vector<std::string> kWords{"Tisch", "Haus", "gehen", "Apfel", "essen",  "Katze",  "schön",
                                      "Zeit",  "Wasser", "laufen", "Brot", "Fenster", "rot", "Arbeit"};

bool installed(benchmark::State &state)
{
    if (QFileInfo::exists(kBase + QLatin1String(".index")))
        return true;
    state.SkipWithError("dict-freedict-deu-eng is not installed");
    return false;
}

void BM_DictionaryFirstLookup(benchmark::State &state)
{
    if (!installed(state))
        return;
    std::size_t next = 0;
    for (auto _ : state) {
        DictionaryFile dictionary(kBase);
        benchmark::DoNotOptimize(dictionary.translate(lookupForms(kWords[next++ % kWords.size()], nullptr)));
    }
}
BENCHMARK(BM_DictionaryFirstLookup)->Unit(benchmark::kMillisecond);

void BM_DictionaryWarmLookup(benchmark::State &state)
{
    if (!installed(state))
        return;
    DictionaryFile dictionary(kBase);
    std::size_t next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(dictionary.translate(lookupForms(kWords[next++ % kWords.size()], nullptr)));
}
BENCHMARK(BM_DictionaryWarmLookup)->Unit(benchmark::kMillisecond);

void BM_TranslatorRoundTrip(benchmark::State &state)
{
    if (!installed(state))
        return;
    DictionaryTranslator translator({});
    std::size_t next = 0;
    for (auto _ : state) {
        bool replied = false;
        translator.translate(QString::fromStdString(kWords[next++ % kWords.size()]), "de", "en",
                             [&](std::optional<QString>) { replied = true; });
        while (!replied)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}
BENCHMARK(BM_TranslatorRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace
