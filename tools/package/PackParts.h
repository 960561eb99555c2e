#pragma once
// The generated parts of the package, each written by its own run of the builder so that the
// build runs them side by side and redoes only what changed.
#include <filesystem>
#include <string>
#include <vector>

#include "ContentLines.h"
#include "core/vocabulary/Vocabulary.h"

namespace quendal::tools::PackParts {

// "references.json/.bin": every headword of the package levels in the plain German voice as
// 16 kHz PCM, with the phone class and time span of each phone.
void writeReferences(const Vocabulary &vocabulary, const std::filesystem::path &folder);
// "voices.json/.bin": every headword as an M4A recording by one of the word speakers.
void writeVoices(const Vocabulary &vocabulary, const std::filesystem::path &folder);
// "sentences-<level>.json/.bin": the example sentences of that level, each in the voice the
// app chooses for its word and under the key the app looks it up by, and every line of the
// course content of that level under its own key, in the voice of its speaker's gender.
void writeSentences(const Vocabulary &vocabulary, const std::vector<ContentLine> &content, const std::string &level,
                    const std::filesystem::path &folder);
// "credits.json": every voice of the package with its author, licence and address.
void writeCredits(const std::filesystem::path &folder);

// The level of an entry: its own, else the one its frequency rank gives ("A1" … "C1").
std::string levelOf(const VocabEntry &entry);

// The vocabulary file's words, loaded with the app's own decoder. Throws on a bad file.
Vocabulary loadVocabulary(const std::filesystem::path &file);

} // namespace quendal::tools::PackParts
