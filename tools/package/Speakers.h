#pragma once
// Who speaks in the package: espeak-ng voices and variants of each learning language, each
// credited with the licence of espeak-ng and its voice data (GPL-3.0-or-later) and the
// project's address.
#include <string>
#include <string_view>
#include <vector>

namespace quendal::tools {

struct Speaker {
    std::string voice;  // espeak-ng voice name, e.g. "de+f2"
    std::string author; // as credited
    std::string license;
    std::string url;
};

namespace Speakers {

// The learning languages' codes ("de", "en", "fa"); the functions below throw
// std::invalid_argument for any other.
const std::vector<std::string> &languages();

// The reference clips: the language's plain voice, whose phoneme timing the spans follow.
const Speaker &reference(std::string_view language = "de");
// The word recordings: four variants, each word with one of them (chosen by its key).
const std::vector<Speaker> &words(std::string_view language = "de");
const Speaker &forWord(std::string_view key, std::string_view language = "de");
// The sentence voices by their names in the packs ("vulmo", "nerba").
const Speaker &sentenceVoice(std::string_view name, std::string_view language = "de");
// Every speaker above of every language, once each, with the sentence voice names.
struct Credit {
    std::string role;
    Speaker speaker;
};
std::vector<Credit> credits();

} // namespace Speakers
} // namespace quendal::tools
