#pragma once
// IPA transcriptions as espeak-ng phoneme input ("[[g'u:t@n]]"), so the system voice says a
// word the way the lexicon or the word bank transcribes it. Covers the phones of the
// learning languages' lexicons (the phone classes and their fine forms, stress and length);
// a transcription with any other sound is not converted and the word's text is spoken.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendal::IpaPhonemes {

// The espeak-ng phoneme input for an IPA text, for a voice of the given language tag ("de",
// "en-US", "fa"; its first two letters choose the phoneme table). Nothing when the language
// has no table, the text holds no sound, or any sound is not in the table.
std::optional<std::string> espeakInput(std::string_view ipa, std::string_view languageTag);

// The espeak-ng phoneme names the language's table can produce, for checking them against
// the installed voices. Empty for a language without a table.
std::vector<std::string> phonemeNames(std::string_view languageTag);

} // namespace quendal::IpaPhonemes
