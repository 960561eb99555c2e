// Decoding a 5 s sentence (250 frames) over a 5,000-word vocabulary, on one core: the word
// decoder alone, on synthetic log-probabilities that spell ten vocabulary words with noise.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "core/transcription/WordDecoder.h"

using namespace quendal;
using namespace quendal::transcription;

namespace {

// Phone classes are 0 to 39; sentence() uses 40, one past the last, for the blank.
constexpr int kClasses = 40;

// Gives each word 2 to 9 random phones and a log weight that falls with its index: log(1/11),
// about -2.4, for the first and about -8.5 for the 5,000th. The weights are not normalised to sum
// to one.
DecoderVocabulary randomVocabulary(int count, std::mt19937 &rng)
{
    std::uniform_int_distribution<int> cls(0, kClasses - 1), length(2, 9);
    DecoderVocabulary out;
    for (int w = 0; w < count; ++w) {
        DecoderWord word{"w" + std::to_string(w), {}, std::log(1.0 / (w + 11))};
        for (int n = length(rng); n > 0; --n)
            word.phones.push_back(cls(rng));
        out.words.push_back(std::move(word));
    }
    return out;
}

// Each phone held for 2–4 frames, a blank or two between phones and words, with every row
// softened by noise so many paths stay in the beam.
Emissions sentence(const DecoderVocabulary &vocabulary, int frames, std::mt19937 &rng)
{
    std::uniform_int_distribution<std::size_t> pick(0, vocabulary.words.size() - 1);
    std::uniform_int_distribution<int> hold(2, 4);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<int> path; // class per frame, kClasses for blank
    for (;;) {
        std::vector<int> word;
        for (int phone : vocabulary.words[pick(rng)].phones) {
            // The blank after each phone keeps two equal phones in a row apart, since held frames
            // of one class look the same as a repeat. A word of 3 phones takes 10 to 16 frames,
            // with its closing blank.
            for (int h = hold(rng); h > 0; --h)
                word.push_back(phone);
            word.push_back(kClasses);
        }
        word.push_back(kClasses);
        // Only whole words go in; the first that does not fit ends the sentence, and blanks fill
        // the remaining frames.
        if (path.size() + word.size() > static_cast<std::size_t>(frames))
            break;
        path.insert(path.end(), word.begin(), word.end());
    }
    path.resize(static_cast<std::size_t>(frames), kClasses);
    Emissions out;
    for (int hot : path) {
        std::vector<double> logits(kClasses + 1);
        for (double &v : logits)
            v = noise(rng);
        // Without noise the chosen class would get e^5 / (e^5 + 40), about 0.79, so it leads but
        // the others stay in play.
        logits[static_cast<std::size_t>(hot)] += 5.0;
        double sum = 0;
        for (double v : logits)
            sum += std::exp(v);
        std::vector<float> row;
        // Log-softmax over all 41 values: the sum includes the blank, which is stored apart from
        // the classes.
        for (int c = 0; c < kClasses; ++c)
            row.push_back(static_cast<float>(logits[static_cast<std::size_t>(c)] - std::log(sum)));
        out.classLogProbs.push_back(std::move(row));
        out.blankLogProb.push_back(static_cast<float>(logits[kClasses] - std::log(sum)));
    }
    return out;
}

void BM_DecodeFiveSecondSentence(benchmark::State &state)
{
    // One generator makes first the vocabulary and then the sentence, so changing how many numbers
    // the first draws also changes the second.
    std::mt19937 rng(7);
    const WordDecoder decoder(randomVocabulary(static_cast<int>(state.range(0)), rng), kClasses);
    const Emissions emissions = sentence(decoder.vocabulary(), 250, rng);
    std::size_t words = 0;
    for (auto _ : state) {
        auto decoded = decoder.decode(emissions);
        words = decoded.size();
        benchmark::DoNotOptimize(decoded);
    }
    state.counters["words"] = static_cast<double>(words);
    state.counters["nodes"] = decoder.nodeCount();
}
BENCHMARK(BM_DecodeFiveSecondSentence)->Arg(5000)->Unit(benchmark::kMillisecond);

// The same seed and size as the decoding benchmark, hence the same vocabulary.
void BM_BuildDecoder(benchmark::State &state)
{
    std::mt19937 rng(7);
    const DecoderVocabulary vocabulary = randomVocabulary(5000, rng);
    for (auto _ : state)
        benchmark::DoNotOptimize(WordDecoder(vocabulary, kClasses));
}
BENCHMARK(BM_BuildDecoder)->Unit(benchmark::kMillisecond);

} // namespace
