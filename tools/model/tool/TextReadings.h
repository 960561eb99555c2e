#pragma once
// What the app expects a text to sound like, for the correct-speech check: each token's phones
// as the pronunciation check looks them up in a lexicon, and the words of a language's sound
// topics.
#include <filesystem>
#include <istream>
#include <ostream>
#include <string>

namespace quendal::tools {

// One JSON line per line of `texts`: {"text", "words": [{"token", "phones": [class, …] or null}]},
// the tokens as the lexicon's sentence lookup splits the text. Throws the lexicon's errors.
void writeTextPhones(const std::filesystem::path &lexicon, std::istream &texts, std::ostream &out);

// The distinct words of the sound topics of a learning language ("de", "en", "fa"), one a line.
void writeTopicWords(const std::string &language, std::ostream &out);

} // namespace quendal::tools
