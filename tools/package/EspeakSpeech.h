#pragma once
// espeak-ng speech for the package: the samples of a word or sentence together with the time
// of every phoneme, from the engine's own phoneme events (IPA names), spelled as the lexicon
// spells them. The engine is one
// process-wide state: one EspeakSpeech per process, used from one thread.
#include <string>
#include <vector>

namespace quendal::tools {

struct SpokenPhone {
    std::string ipa;   // the phoneme as a recognizer token (IPA, no stress marks)
    double start = 0;  // seconds from the first sample
    double end = 0;
};

struct Speech {
    std::vector<float> samples; // mono, at sampleRate
    int sampleRate = 0;
    std::vector<SpokenPhone> phones;

    double duration() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0; }
};

class EspeakSpeech {
public:
    // Loads the engine; throws std::runtime_error when it cannot.
    EspeakSpeech();

    // Speaks `text` with a voice name such as "de" or "de+f3" at the default rate, with the
    // phones of the learning language `language` when asked (words only: a sound without IPA is
    // matched to espeak's phoneme list of the text). Phoneme input ("[[k'if]]") is said as its
    // names say. Throws std::runtime_error when the voice is unknown, the engine produces
    // nothing or a phone cannot be spelled.
    Speech speak(const std::string &text, const std::string &voice, bool withPhones = false,
                 const std::string &language = "de");

    // espeak-ng's version text, for the credits.
    std::string version() const;

private:
    int m_sampleRate = 0;
    std::string m_voice;
};

} // namespace quendal::tools
