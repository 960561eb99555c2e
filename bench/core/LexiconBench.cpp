// Looking up a dozen-word sentence in a 50,000-word lexicon, as the assessor does on every
// check without caching; and decoding such a lexicon once per package load.
#include <benchmark/benchmark.h>

#include <random>

#include "core/lexicon/Lexicon.h"

using namespace quendal;

namespace {

const char *const kSentence = "Gestern habe ich mit meiner Schwester im großen Garten hinter dem Haus 3 Stunden gespielt.";

// Builds the lexicon as JSON text: the fixed words first, then random ones until the object holds
// `words` keys. The seed is fixed, so each run decodes the same text.
std::string lexiconText(std::size_t words)
{
    std::mt19937 rng(11);
    const std::vector<std::string> letters{"a", "b", "d", "e", "f", "g", "h", "i", "k", "l", "m", "n", "o",
                                           "p", "r", "s", "t", "u", "w", "ä", "ö", "ü", "ß", "ch", "sch"};
    const std::vector<std::string> classes{"a", "b", "d", "e", "f", "g", "h", "i", "k", "l", "m", "n", "o", "p",
                                           "r", "s", "t", "u", "v", "ç", "x", "ʃ", "ə", "ɐ", "aɪ", "aʊ", "ts"};
    std::uniform_int_distribution<std::size_t> letter(0, letters.size() - 1), cls(0, classes.size() - 1);
    std::uniform_int_distribution<int> length(3, 10);
    json::Json all = json::Json::object();
    // These are the fourteen words of kSentence in lower case, so the lookup has entries to find.
    // Of its fifteen tokens only the "3" is left out. A change to the sentence needs the same
    // change here.
    for (const char *w : {"gestern", "habe", "ich", "mit", "meiner", "schwester", "im", "großen", "garten", "hinter",
                          "dem", "haus", "stunden", "gespielt"})
        all[w] = json::Json::array({"g", "ə", "ʃ", "t", "ɐ", "n"});
    // The size counts distinct keys, so a random word that comes up twice overwrites its entry and
    // the loop goes on until the count is reached.
    while (all.size() < words) {
        std::string w;
        json::Json phones = json::Json::array();
        // One phone goes with each spelling unit, and "sch" is one unit, so a word has 3 to 10
        // phones but may have more letters.
        for (int n = length(rng); n > 0; --n) {
            w += letters[letter(rng)];
            phones.push_back(classes[cls(rng)]);
        }
        all[w] = phones;
    }
    return json::Json{{"source", "bench"}, {"words", all}}.dump();
}

const std::string &fiftyThousand()
{
    // Built on the first call and then shared by both benchmarks.
    static const std::string text = lexiconText(50'000);
    return text;
}

void BM_SentenceLookup(benchmark::State &state)
{
    // Decoded before the loop, so the timing covers the lookup alone.
    const Lexicon lexicon = Lexicon::decode(fiftyThousand(), "lexicon.json");
    std::size_t found = 0;
    for (auto _ : state) {
        auto entries = lexicon.phonesInSentence(kSentence);
        found = entries.size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["tokens"] = static_cast<double>(found);
    state.counters["words"] = static_cast<double>(lexicon.words.size());
}

void BM_DecodeLexicon(benchmark::State &state)
{
    for (auto _ : state) {
        auto lexicon = Lexicon::decode(fiftyThousand(), "lexicon.json");
        benchmark::DoNotOptimize(lexicon);
    }
}

} // namespace

BENCHMARK(BM_SentenceLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeLexicon)->Unit(benchmark::kMillisecond);
