#pragma once
// Pronunciations from espeak-ng (German, or American English), cut into the recognizer's tokens:
// espeak itself separates its phonemes, so a token is one espeak phoneme with its stress and
// length marks (ˈaɪ, ɑː, ts). Sounds that the recognizer lacks become the nearest sound it has.
#include <stdexcept>
#include <string>
#include <vector>

namespace quendal::tools {

class EspeakPhonemizer {
public:
    // Loads espeak-ng with the given voice ("de", "en-us") for a learning-language code ("de",
    // "en"); throws std::runtime_error when it cannot.
    explicit EspeakPhonemizer(const std::string &voice, std::string language = "de");

    // The tokens of a word or phrase as spoken in isolation, in order; empty when espeak
    // gives no phonemes. Language-switch marks such as "(en)" are dropped. Phoneme input
    // ("[[k'if]]", espeak's own names) is said as its names say, not read as letters.
    std::vector<std::string> tokens(const std::string &text) const;

    // espeak's own names of the same phonemes ("'a:", "b", "@"), as its phoneme input
    // "[[…]]" reads them; marks of breaks and glottal onsets are left out. For a text, not for
    // phoneme input.
    std::vector<std::string> names(const std::string &text) const;

    // espeak-ng's version text.
    std::string version() const;

private:
    std::string m_language;
};

} // namespace quendal::tools
