// Word error rate of the transcriber with the built-in German model (tools/model/german/) on
// espeak-ng renderings of 200 course sentences, spoken by voice variants the model never heard
// in training; and the time of one take's decoding. Renderings are cached in the build folder.
// The counters: "wer" (word error rate, 0…1), "words" (reference words), "decode_ms" (the word
// decoder alone, mean per take).
//
// Run it niced: nice -n 19 build/bench/speech_bench --benchmark_filter=Transcri
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QString>

#include "app/audio/AudioFile.h"
#include "app/audio/Resampler.h"
#include "app/package/model/PhonemeVocabulary.h"
#include "app/speech/PronunciationAssessor.h"
#include "bench/support/BuiltInModel.h"
#include "core/transcription/WordDecoder.h"
#include "core/vocabulary/Vocabulary.h"
#include "core/vocabulary/VocabularyFile.h"
#include "QuendalPaths.h"

using namespace quendal;
namespace fs = std::filesystem;

namespace {

// Holds the rendered recordings and the text file handed to espeak-ng; rendering() creates it when
// the first recording is missing.
const fs::path kFolder = fs::path(QUENDAL_BENCH_MODEL_DIR) / "transcription";
// Assigned to the sentences in rotation by index: sentence 5 is spoken by f4, since 5 % 4 = 1. The
// variant is part of the recording's file name, so changing this list makes new recordings where
// the pairing changes.
const char *const kVariants[] = {"m6", "f4", "klatt4", "benjamin"};

// One sentence per line, blank lines skipped. The position in the result is the index that picks
// the voice and names the recording.
std::vector<std::string> sentences()
{
    std::ifstream in(std::string(QUENDAL_SOURCE_DIR) + "/bench/speech/transcription-sentences.txt");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            out.push_back(line);
    return out;
}

// Reference and decoded words both pass through here, so they are compared in the lexicon's key
// form. A word with an empty key is dropped and counts neither as a reference word nor as an
// error.
std::vector<std::string> keys(const std::vector<std::string> &words)
{
    std::vector<std::string> out;
    for (const std::string &w : words)
        if (std::string k = Lexicon::key(w); !k.empty())
            out.push_back(std::move(k));
    return out;
}

// Splits at whitespace only; punctuation stays on its word and is left to keys().
std::vector<std::string> tokens(const std::string &text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string t; in >> t;)
        out.push_back(t);
    return out;
}

// Substitutions, deletions and insertions that turn `heard` into `said`.
std::size_t editDistance(const std::vector<std::string> &said, const std::vector<std::string> &heard)
{
    // A single row of the edit table is enough: after round i, row[j] is the distance between the
    // first i words of `said` and the first j of `heard`. It starts as round 0, where j heard
    // words are j insertions.
    std::vector<std::size_t> row(heard.size() + 1);
    for (std::size_t j = 0; j < row.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= said.size(); ++i) {
        // Keeps the previous round's value for j - 1, which the inner loop has overwritten by the
        // time it is needed.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= heard.size(); ++j) {
            const std::size_t up = row[j];
            // The candidates are a deletion, an insertion, and a match or substitution. For "guten
            // morgen" heard as "guten", the row goes from 0 1 to 1 0 to 2 1: one deletion.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (said[i - 1] == heard[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row.back();
}

// The sentence spoken by espeak-ng with a voice variant, at 16 kHz; rendered once.
std::vector<float> rendering(const std::string &text, std::size_t index)
{
    const std::string variant = kVariants[index % std::size(kVariants)];
    const fs::path wav = kFolder / ("sentence-" + std::to_string(index) + "-" + variant + ".wav");
    if (!fs::exists(wav)) {
        fs::create_directories(kFolder);
        const fs::path input = kFolder / "input.txt";
        // The temporary stream closes at the end of this statement, so the text is on file before
        // espeak-ng opens it. Passing a file also keeps quotes in a sentence out of the shell
        // command.
        std::ofstream(input) << text << '\n';
        const std::string command = "espeak-ng -v de+" + variant + " -w '" + wav.string() + "' -f '" +
                                    input.string() + "' 2>/dev/null";
        // The exception ends the benchmark as skipped, with this message.
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("espeak-ng could not render: " + text);
    }
    const auto audio = AudioFile::read(QString::fromStdString(wav.string()));
    // The cached file keeps the rate espeak-ng wrote; the conversion runs on every call.
    return resampleMono(*audio->samples, audio->sampleRate, 16000);
}

transcription::DecoderVocabulary germanVocabulary(const Lexicon &lexicon, const PhonemeScoring::ClassMap &classMap)
{
    std::ifstream in(std::string(QUENDAL_SOURCE_DIR) + "/resources/vocab_de.json");
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    transcription::WordRanking ranking;
    const Vocabulary vocabulary = VocabularyFile::read(data, "vocab_de.json"); // kept while its entries are read
    for (const auto &[key, entry] : vocabulary.entries())
        ranking.add(entry);
    // The class map must be the one the emissions are made with, as decoder and emissions meet on
    // its classes.
    return transcription::DecoderVocabulary::open(lexicon, classMap, ranking);
}

void BM_TranscribeHeldOutSentences(benchmark::State &state)
{
    const fs::path folder = fs::path(QUENDAL_SOURCE_DIR) / "tools/model/german";
    const fs::path model = folder / "PhonemeRecognizer.pt";
    if (!fs::exists(model) || !fs::exists(folder / "phoneme_vocab.json")) {
        state.SkipWithError("the built-in model tools/model/german/PhonemeRecognizer.pt (with phoneme_vocab.json) "
                            "is missing: no word error rate without it");
        return;
    }
    const auto lexicon = bench::germanLexicon();
    if (!lexicon) {
        state.SkipWithError("resources/lexicon_de.json cannot be read");
        return;
    }
    try {
        const auto vocabulary = PhonemeVocabulary::read(QString::fromStdString(folder.string()));
        const PhonemeScoring::ClassMap classMap(vocabulary, "de");
        TorchModelRuntime runtime;
        // The prepared file is the same one builtInModel() uses, so whichever benchmark runs first
        // makes it.
        const PronunciationAssessor assessor(
            bench::preparedModel(runtime, model, fs::path(QUENDAL_BENCH_MODEL_DIR) / "builtin.prepared.pt",
                                 int(vocabulary.size())),
            classMap, lexicon);
        const transcription::WordDecoder decoder(germanVocabulary(*lexicon, classMap),
                                                 static_cast<int>(classMap.names.size()));
        const std::vector<std::string> texts = sentences();
        // Rendering and the model's runs are finished here, before the timed loop, which then
        // covers decoding and scoring alone.
        std::vector<transcription::Emissions> emissions;
        for (std::size_t i = 0; i < texts.size(); ++i)
            emissions.push_back(transcription::Emissions::from(assessor.logProbs(rendering(texts[i], i)), classMap));

        std::size_t errors = 0, words = 0;
        std::chrono::duration<double, std::milli> decoding{0};
        for (auto _ : state) {
            // Starting afresh makes the counters describe the last pass rather than a sum over
            // passes.
            errors = words = 0;
            decoding = {};
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const auto start = std::chrono::steady_clock::now();
                const auto decoded = decoder.decode(emissions[i]);
                // Only decode() is inside this clock; building the keys and the edit distance stay
                // out of decode_ms.
                decoding += std::chrono::steady_clock::now() - start;
                std::vector<std::string> heard;
                for (const auto &w : decoded)
                    heard.push_back(w.text);
                const auto said = keys(tokens(texts[i]));
                errors += editDistance(said, keys(heard));
                words += said.size();
            }
        }
        // Errors are summed before dividing, so long sentences weigh more: 1 error in 4 words and
        // 0 in 6 give 0.1. Insertions count too, so many extra words can lift the rate above 1.
        // The lower bound of 1 avoids dividing by zero.
        state.counters["wer"] = static_cast<double>(errors) / static_cast<double>(std::max<std::size_t>(words, 1));
        state.counters["words"] = static_cast<double>(words);
        state.counters["decode_ms"] = decoding.count() / static_cast<double>(texts.size());
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

} // namespace

// One iteration is a pass over all sentences, so the reported time is for the whole set, while
// decode_ms is per sentence.
BENCHMARK(BM_TranscribeHeldOutSentences)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
