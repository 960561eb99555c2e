#pragma once
// The generated parts of the package, each written by its own run of the builder so that the
// build runs them side by side and redoes only what changed.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ContentLines.h"
#include "core/vocabulary/Vocabulary.h"

namespace quendal::tools::PackParts {

// Who says the words of a learning language, and which words besides its headwords.
struct Words {
    std::string language = "de"; // speakers and phone classes
    // Said after the headwords when no headword has their key: the sound topics' words.
    std::vector<std::string> extra;
    // Headwords espeak-ng says wrong, with the phoneme input ("[[k'if]]") that says them right.
    std::map<std::string, std::string> pronunciations;
};

// The words of a language: the single words of `extraFile` (one a line; lines with a blank are
// sentences and left out) and the pronunciations of `pronunciationsFile` (a JSON object from
// headword to phoneme input); an empty path reads nothing. Throws std::runtime_error.
Words loadWords(const std::string &language, const std::filesystem::path &extraFile = {},
                const std::filesystem::path &pronunciationsFile = {});

// "references.json/.bin": every headword of the package levels (and the extra words) in the
// language's plain voice as 16 kHz PCM, with the phone class and time span of each phone.
void writeReferences(const Vocabulary &vocabulary, const std::filesystem::path &folder, const Words &words = {});
// "voices.json/.bin": the same words as M4A recordings, each by one of the word speakers.
void writeVoices(const Vocabulary &vocabulary, const std::filesystem::path &folder, const Words &words = {});
// "sentences-<level>.json/.bin": the example sentences of that level, each in the voice the
// app chooses for its word and under the key the app looks it up by, and every line of the
// course content of that level under its own key, in the voice of its speaker's gender.
void writeSentences(const Vocabulary &vocabulary, const std::vector<ContentLine> &content, const std::string &level,
                    const std::filesystem::path &folder, const std::string &language = "de");
// "credits.json": every voice of the package, of every learning language, with its author,
// licence and address.
void writeCredits(const std::filesystem::path &folder);

// The level of an entry: its own, else the one its frequency rank gives ("A1" … "C1").
std::string levelOf(const VocabEntry &entry);

// The vocabulary file's words, loaded with the app's own decoder. Throws on a bad file.
Vocabulary loadVocabulary(const std::filesystem::path &file);

} // namespace quendal::tools::PackParts
