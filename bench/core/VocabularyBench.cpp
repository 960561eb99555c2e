// Decoding the vocabulary and the word bank at realistic sizes, and word lookups.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/text/UnicodeText.h"
#include "core/vocabulary/SeededGenerator.h"
#include "core/vocabulary/Vocabulary.h"
#include "core/vocabulary/VocabularyFile.h"
#include "core/vocabulary/WordBank.h"

using namespace quendal;

namespace {

// Keep this a multiple of 2,000 (10 worlds × 20 topics × 10 words), or the last words get no
// lesson.
constexpr int kVocabularySize = 20000;
constexpr int kWordBankRows = 10000;
constexpr int kLookups = 10000;

// Gives the same spelling for the same number wherever it is called, which is what ties lessons,
// entries, word bank rows and lookups together. For example 1 gives "wort1", 7 gives "wort7ä" and
// 21 gives "Wort21ä"; the number keeps the words distinct.
std::string wordFor(int i)
{
    // Capitalised nouns, lower-case others, some with umlauts to leave the ASCII shortcut.
    std::string w = (i % 3 == 0 ? "Wort" : "wort") + std::to_string(i);
    if (i % 7 == 0)
        w += "ä";
    return w;
}

// Writes the JSON by hand in two parts: worlds with topics and lessons that list the words, then
// an object with one entry per word. Commas go before every element but the first.
std::string vocabularyFile()
{
    static const char *articles[] = {"der", "die", "das"};
    static const char *levels[] = {"A1", "A2", "B1", "B2", "C1"};
    std::string out = R"({"languages":[{"code":"tr","native":"Türkçe","de":"Türkisch"},{"code":"fa","native":"فارسی","de":"Persisch"}],"worlds":[)";
    constexpr int topicsPerWorld = 20, wordsPerLesson = 10;
    // 20,000 / (10 × 20 × 10) gives 10 lessons per topic.
    const int lessonsPerTopic = kVocabularySize / (10 * topicsPerWorld * wordsPerLesson);
    // Runs on across all worlds and topics, so each word number from 0 to 19,999 lands in exactly
    // one lesson.
    int next = 0;
    for (int w = 0; w < 10; ++w) {
        out += std::string(w ? "," : "") + R"({"id":"world)" + std::to_string(w) + R"(","de":"Welt","en":"World","topics":[)";
        for (int t = 0; t < topicsPerWorld; ++t) {
            const std::string topic = "topic" + std::to_string(w * topicsPerWorld + t);
            out += std::string(t ? "," : "") + R"({"id":")" + topic + R"(","de":"Thema","en":"Topic","lessons":[)";
            for (int l = 0; l < lessonsPerTopic; ++l) {
                out += l ? ",[" : "[";
                for (int k = 0; k < wordsPerLesson; ++k)
                    out += std::string(k ? "," : "") + "\"" + wordFor(next++) + "\"";
                out += "]";
            }
            out += "]}";
        }
        out += "]}";
    }
    out += R"(],"words":{)";
    for (int i = 0; i < kVocabularySize; ++i) {
        out += std::string(i ? "," : "") + "\"" + wordFor(i) + "\":{";
        // Every third word is a noun with an article and a plural, the same ones wordFor
        // capitalises. As i is a multiple of 3 here, i % 9 / 3 steps through the articles: 0 gives
        // "der", 3 "die", 6 "das", 9 "der" again.
        if (i % 3 == 0)
            out += std::string(R"("a":")") + articles[i % 9 / 3] + R"(","p":")" + wordFor(i) + R"(e",)";
        // The 200 is the 10 × 20 topic ids written above, so every entry names a topic that
        // exists. Change it together with those counts.
        out += std::string(R"("s":")") + (i % 3 == 0 ? "n" : "v") + R"(","c":")" + levels[i % 5] + R"(","t":"topic)"
            + std::to_string(i % 200) + R"(","e":"Das ist ein Beispielsatz mit dem Wort )" + wordFor(i) + R"(.","g":"gloss )"
            + std::to_string(i) + R"(","r":)" + std::to_string(i + 1) + "}";
    }
    out += "}}";
    return out;
}

// Writes each row as a positional array, so the order of the values matters. Row 4 becomes
// ["wort4",5,[4,1],5,0,"ˈvɔʁt4"]. The two indices in the inner array always differ and stay below
// 5, the number of areas.
std::string wordBankFile()
{
    std::string out = R"({"source":"generated","areas":["home","food","city","work","nature"],"words":[)";
    for (int i = 0; i < kWordBankRows; ++i)
        out += std::string(i ? "," : "") + "[\"" + wordFor(i) + "\"," + std::to_string(i % 5 + 1) + ",[" + std::to_string(i % 5) + ","
            + std::to_string((i + 2) % 5) + "]," + std::to_string(i + 1) + "," + std::to_string(i % 2) + ",\"ˈvɔʁt" + std::to_string(i) + "\"]";
    out += "]}";
    return out;
}

// What screens ask for: stored words, typed words with articles and other case, and misses.
std::vector<std::string> lookupTexts()
{
    // A fixed seed, so each run looks up the same texts in the same order.
    SeededGenerator g(7);
    std::vector<std::string> out;
    out.reserve(kLookups);
    for (int i = 0; i < kLookups; ++i) {
        const int n = static_cast<int>(randomBelow(g, kVocabularySize));
        // Each form gets a quarter of the texts. For n = 5 they are "wort5", " die wort5" with a
        // line break, "DER WORT5" and "wort5,". The article is fixed, so it also stands before
        // words that have none or another one.
        switch (i % 4) {
        case 0: out.push_back(wordFor(n)); break;
        case 1: out.push_back(" die " + wordFor(n) + "\n"); break;
        case 2: out.push_back("DER " + text::toUpper(wordFor(n))); break;
        default: out.push_back(wordFor(n) + ","); break;
        }
    }
    return out;
}

} // namespace

// The text is made once outside the loop. Each iteration decodes it and also destroys the result,
// so both are in the time.
static void BM_DecodeVocabulary(benchmark::State &state)
{
    const std::string file = vocabularyFile();
    for (auto _ : state) {
        Vocabulary v = VocabularyFile::read(file);
        benchmark::DoNotOptimize(v.entries().size());
    }
    // This is the size the file was built for, not a count taken from the decoded vocabulary.
    state.counters["entries"] = kVocabularySize;
    state.counters["bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_DecodeVocabulary)->Unit(benchmark::kMillisecond);

static void BM_DecodeWordBank(benchmark::State &state)
{
    const std::string file = wordBankFile();
    for (auto _ : state) {
        WordBank bank = WordBank::fromData(file);
        benchmark::DoNotOptimize(bank.entries().size());
    }
    state.counters["rows"] = kWordBankRows;
    state.counters["bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_DecodeWordBank)->Unit(benchmark::kMillisecond);

// One iteration looks up 10,000 words; the per-lookup figure is the "lookup" rate's inverse.
static void BM_LookUpWords(benchmark::State &state)
{
    const Vocabulary v = VocabularyFile::read(vocabularyFile());
    const auto texts = lookupTexts();
    // Adds up over all iterations and is not reported; it only gives the lookups a result that is
    // used.
    std::size_t found = 0;
    for (auto _ : state) {
        for (const auto &t : texts)
            found += v.entry(t) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    // Total lookups divided by time, then inverted, gives seconds per lookup: an iteration of 2 ms
    // shows as 0.2 µs.
    state.counters["lookup"] = benchmark::Counter(static_cast<double>(state.iterations()) * kLookups,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LookUpWords)->Unit(benchmark::kMillisecond);

static void BM_WordBankIpa(benchmark::State &state)
{
    const WordBank bank = WordBank::fromData(wordBankFile());
    std::size_t found = 0;
    for (auto _ : state) {
        // The numbers stay within the bank's 10,000 rows, so raising kLookups alone would ask for
        // words it does not hold. Building each word with wordFor is part of the measured time.
        for (int i = 0; i < kLookups; ++i)
            found += bank.ipa(wordFor(i)).has_value();
        benchmark::DoNotOptimize(found);
    }
    state.counters["lookup"] = benchmark::Counter(static_cast<double>(state.iterations()) * kLookups,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WordBankIpa)->Unit(benchmark::kMillisecond);
