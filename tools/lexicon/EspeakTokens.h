#pragma once
// espeak-ng's phonemes as recognizer tokens: the rules shared by every tool that reads German
// speech from espeak-ng (the lexicon and the package's reference clips), so both spell a word
// the same way.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quendal::tools::EspeakTokens {

// "(en)", "(de)": espeak's marks of a switch of language, not sounds.
bool isLanguageSwitch(const std::string &token);

// Sounds that the recognizer has no token for, written as the nearest tokens it has. German
// ("de"), for loan words: nasal vowels as their oral vowel, English ɒ as ɔ, ɛɪ as eɪ, w as v, the
// syllabic l of "Single" as ə and l, the eə of "Software" as ɛː and ɐ. English ("en", voice
// en-us): the syllabic l and n as ə and l or n ("bottle", "button"), the reduced ᵻ as ɪ, an
// r-coloured vowel as the vowel and ɹ ("car", "here"), a vowel before ɚ or ə as both ("fire", "area"),
// and British ɒ (voice en) as ɑ. Persian ("fa", voice fa): every sound as it is; the voice's digit
// after q is no sound and gives no token. Mostly one token; two where one sound becomes two.
std::vector<std::string> nearestForms(std::string token, std::string_view language = "de");

// espeak's phonemes of a text in order (mode 0: espeak's own names; espeakPHONEMES_IPA: IPA,
// with "??" for a phoneme that has no IPA spelling). Language switches and the marks of breaks
// and glottal onsets are left out. The engine must be loaded with a voice.
std::vector<std::string> phonemes(const std::string &text, int mode);

// The tokens of the phoneme at `index` of the text's phonemes, one that has no IPA spelling
// ("??"), from its espeak name. `names` caches the text's espeak names between calls (pass an
// empty list first). Throws std::runtime_error when the phoneme is not known here.
std::vector<std::string> unspelledTokens(const std::string &text, std::size_t index, std::vector<std::string> &names);

// espeak-ng's version text.
std::string engineVersion();

} // namespace quendal::tools::EspeakTokens
