/*
 * Builds the audio packs of the package and their credits. Each pack is made the same way:
 * espeak-ng speaks a text, the samples are turned into PCM or M4A, append() puts them into the
 * pack and gives their offset, and add() files an index entry with that offset under the clip's
 * key. write() comes last, once all clips are in. References and voices share one list of
 * headwords and so cover the same keys; sentences are drawn from the vocabulary's examples and the
 * course content, one level per call.
 */
#include "PackParts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "EspeakSpeech.h"
#include "FileText.h"
#include "PackWriter.h"
#include "PackageLayout.h"
#include "Speakers.h"
#include "app/audio/M4aEncoder.h"
#include "app/audio/ReferenceKey.h"
#include "app/audio/Resampler.h"
#include "app/audio/sentences/SentenceKeys.h"
#include "core/scoring/PhoneClasses.h"
#include "core/vocabulary/VocabularyFile.h"

namespace quendal::tools::PackParts {
namespace {

// Samples per second of the reference clips. They are mono with two bytes a sample, so one second
// takes 32000 bytes.
constexpr int kReferenceRate = 16000;

bool isPackageLevel(const std::string &level)
{
    const auto &levels = PackageLayout::levels();
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

// The vocabulary's entries in word order (the table itself has none), each with its word.
std::vector<std::pair<std::string, const VocabEntry *>> sortedEntries(const Vocabulary &vocabulary)
{
    // The pointers lead into `vocabulary`, which must outlive the list and stay unchanged
    // meanwhile.
    std::vector<std::pair<std::string, const VocabEntry *>> out;
    for (const auto &[word, entry] : vocabulary.entries())
        out.emplace_back(word, &entry);
    std::sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return out;
}

// A word of the package under its reference key, with what espeak-ng is given to say it.
struct Headword {
    std::string key;
    std::string word;
    // The phoneme input listed for the word, or the word itself when none is listed.
    std::string spoken;
};

// The headwords of the package levels, then the extra words, under their reference keys; of
// words sharing a key the first speaks for it.
std::vector<Headword> headwords(const Vocabulary &vocabulary, const Words &words)
{
    std::vector<Headword> out;
    std::set<std::string> keys;
    const auto add = [&](const std::string &word) {
        std::string key = normalizedReferenceKey(word);
        // The set takes the key at the first word that has it, so a later word with the same key
        // is dropped, as is a word whose key comes out empty.
        if (key.empty() || !keys.insert(key).second)
            return;
        // Looked up by the word as written, not by its key: an entry for a word dropped above has
        // no effect.
        const auto pronounced = words.pronunciations.find(word);
        out.push_back({std::move(key), word, pronounced != words.pronunciations.end() ? pronounced->second : word});
    };
    for (const auto &[word, entry] : sortedEntries(vocabulary))
        if (isPackageLevel(levelOf(*entry)))
            add(entry->word);
    // Extra words are added without a level check, but after the vocabulary, which therefore wins
    // a shared key.
    for (const std::string &word : words.extra)
        add(word);
    return out;
}

std::vector<std::int16_t> pcm16(std::span<const float> samples)
{
    std::vector<std::int16_t> out;
    out.reserve(samples.size());
    // The clamp is needed at the top: 1.0 scales to 32768, one more than 16 bits hold, and becomes
    // 32767, while -1.0 fits exactly as -32768.
    for (float v : samples)
        out.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v * 32768.0f, -32768.0f, 32767.0f))));
    return out;
}

// Seconds kept to 0.1 ms: finer than any frame, and the index stays small.
double rounded(double seconds) { return std::round(seconds * 10000.0) / 10000.0; }

std::vector<ReferencePhoneSpan> phoneSpans(const Speech &speech, double clipDuration, const std::string &language)
{
    std::vector<ReferencePhoneSpan> out;
    for (const SpokenPhone &phone : speech.phones) {
        if (PhonemeScoring::isSpecialToken(phone.ipa))
            continue;
        // The times were measured on the speech before resampling, so they are capped at the
        // clip's own length. In a clip of 0.5 s a phone from 0.48 to 0.52 ends at 0.5, and one
        // that starts at 0.5 has no length left and is dropped.
        const double start = rounded(std::min(phone.start, clipDuration));
        const double end = rounded(std::min(phone.end, clipDuration));
        if (end > start)
            out.push_back({PhonemeScoring::phoneClass(phone.ipa, language), start, end});
    }
    return out;
}

// A woman's line in the women's voice, a man's in the men's; a line of nobody in particular in
// the voice the app's rule gives its text.
std::string contentVoice(const ContentLine &line)
{
    if (line.gender == "f")
        return SentenceVoice::nerba;
    if (line.gender == "m")
        return SentenceVoice::vulmo;
    // The fallback goes by the line's text, so the same text gets the same voice wherever it
    // stands.
    return sentenceVoice(QString::fromStdString(line.text)).toStdString();
}

void report(const std::string &what, std::size_t count, const std::filesystem::path &folder)
{
    std::cout << what << ": " << count << " clips in " << folder.string() << '\n';
}

} // namespace

std::string levelOf(const VocabEntry &entry)
{
    // The entry's own level comes first; only without one does its frequency rank decide.
    return std::string(rawValue(entry.level.value_or(levelForRank(entry.rank))));
}

Vocabulary loadVocabulary(const std::filesystem::path &file)
{
    return VocabularyFile::read(fileText(file), file.filename().string());
}

Words loadWords(const std::string &language, const std::filesystem::path &extraFile,
                const std::filesystem::path &pronunciationsFile)
{
    Words words;
    words.language = language;
    // An empty path means that there is no such list; a path that is given must be readable, or
    // fileText() throws.
    if (!extraFile.empty()) {
        std::istringstream lines(fileText(extraFile));
        for (std::string line; std::getline(lines, line);) {
            // Also removes the carriage return that a file with Windows line ends leaves on each
            // line.
            while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
                line.pop_back();
            // Single words only: a line with a space inside is skipped without an error.
            if (!line.empty() && line.find(' ') == std::string::npos)
                words.extra.push_back(line);
        }
    }
    if (!pronunciationsFile.empty()) {
        // With exceptions switched off, broken JSON gives a discarded value, which is no object,
        // so it ends in the same error as a document of another type.
        const auto document = nlohmann::json::parse(fileText(pronunciationsFile), nullptr, false);
        if (!document.is_object())
            throw std::runtime_error(pronunciationsFile.string() + ": no JSON object");
        for (const auto &[word, input] : document.items()) {
            if (!input.is_string())
                throw std::runtime_error(pronunciationsFile.string() + ": \"" + word + "\" has no phoneme input");
            words.pronunciations.emplace(word, input.get<std::string>());
        }
    }
    return words;
}

void writeReferences(const Vocabulary &vocabulary, const std::filesystem::path &folder, const Words &words)
{
    EspeakSpeech espeak;
    const Speaker &speaker = Speakers::reference(words.language);
    PackWriter pack;
    for (const Headword &headword : headwords(vocabulary, words)) {
        const Speech speech = espeak.speak(headword.spoken, speaker.voice, true, words.language);
        const std::vector<float> samples = resampleMono(speech.samples, speech.sampleRate, kReferenceRate);
        const std::vector<std::int16_t> clipSamples = pcm16(samples);
        ReferenceClip clip;
        clip.word = headword.word;
        clip.offset = pack.append(clipSamples);
        clip.bytes = static_cast<std::int64_t>(clipSamples.size() * sizeof(std::int16_t));
        clip.author = speaker.author;
        clip.license = speaker.license;
        clip.url = speaker.url;
        // The length is taken from the resampled clip, the one that is stored, not from the
        // speech.
        clip.phones = phoneSpans(speech, double(clipSamples.size()) / kReferenceRate, words.language);
        pack.add(headword.key, encode(clip));
    }
    pack.write(folder, "references", true);
    report("references", pack.size(), folder);
}

void writeVoices(const Vocabulary &vocabulary, const std::filesystem::path &folder, const Words &words)
{
    EspeakSpeech espeak;
    PackWriter pack;
    for (const Headword &headword : headwords(vocabulary, words)) {
        const Speaker &speaker = Speakers::forWord(headword.key, words.language);
        // No phones are asked for here, and the speech is encoded at the engine's own rate; only
        // the references are resampled.
        const Speech speech = espeak.speak(headword.spoken, speaker.voice);
        const QByteArray file = encodeM4a(speech.samples, speech.sampleRate);
        ReferenceVoice voice;
        voice.w = headword.word;
        voice.o = pack.append(file);
        voice.b = static_cast<std::int64_t>(file.size());
        voice.a = speaker.author;
        voice.l = speaker.license;
        voice.u = speaker.url;
        pack.add(headword.key, encode(voice));
    }
    pack.write(folder, "voices", true);
    report("voices", pack.size(), folder);
}

void writeSentences(const Vocabulary &vocabulary, const std::vector<ContentLine> &content, const std::string &level,
                    const std::filesystem::path &folder, const std::string &language)
{
    EspeakSpeech espeak;
    PackWriter pack;
    auto add = [&](const std::string &key, const std::string &text, const std::string &voice) {
        // `voice` is the app's name for the voice and is what the index records; the speaker table
        // turns it into the espeak-ng voice for the language.
        const Speech speech = espeak.speak(text, Speakers::sentenceVoice(voice, language).voice);
        const QByteArray file = encodeM4a(speech.samples, speech.sampleRate);
        SentenceClip clip;
        clip.o = pack.append(file);
        clip.b = static_cast<std::int64_t>(file.size());
        clip.d = rounded(speech.duration());
        clip.v = voice;
        pack.add(key, encode(clip));
    };
    for (const auto &[word, entry] : sortedEntries(vocabulary)) {
        const QString qword = QString::fromStdString(word);
        const auto example = exampleSentenceClip(qword, *entry);
        // Skips entries without an example clip, clips of another level and keys already in the
        // pack, so the first word in order supplies a shared clip.
        if (!example || example->level.toStdString() != level || pack.contains(example->key.toStdString()))
            continue;
        // Reading the example relies on exampleSentenceClip() giving a clip only for an entry that
        // has one. The voice follows from the word here, not from the sentence.
        add(example->key.toStdString(), *entry->example, sentenceVoice(qword).toStdString());
    }
    for (const ContentLine &line : content) {
        // The examples went in first, so a content line whose key is already taken is left out.
        if (line.level != level || pack.contains(line.key))
            continue;
        add(line.key, line.text, contentVoice(line));
    }
    pack.write(folder, "sentences-" + level);
    report("sentences-" + level, pack.size(), folder);
}

void writeCredits(const std::filesystem::path &folder)
{
    // The ordered JSON type keeps the fields in the order written here; the plain one would sort
    // them by name.
    auto voices = nlohmann::ordered_json::array();
    for (const Speakers::Credit &credit : Speakers::credits())
        voices.push_back({{"role", credit.role},
                          {"voice", credit.speaker.voice},
                          {"author", credit.speaker.author},
                          {"license", credit.speaker.license},
                          {"url", credit.speaker.url}});
    const nlohmann::ordered_json credits{
        {"voices", std::move(voices)},
        {"engine", EspeakSpeech().version()},
        {"video", {{"path", "videos/willkommen-de.mp4"},
                   {"license", "GPL-3.0, the licence of the project"},
                   {"narration", Speakers::reference("de").author + ", " + Speakers::reference("de").license}}},
    };
    writeFileAtomically(folder / "credits.json", credits.dump(1) + "\n");
}

} // namespace quendal::tools::PackParts
