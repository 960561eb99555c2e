#pragma once
// The system voice on libespeak-ng: every installed voice and variant is a voice of standard
// quality, and each synthesizer speaks through an output of its own.
#include "app/audio/voice/EspeakSynthesizer.h"
#include "app/audio/voice/VoiceBackend.h"

namespace quendal {

class EspeakVoiceBackend final : public VoiceBackend {
public:
    explicit EspeakVoiceBackend(EspeakSynthesizer::OutputFactory makeOutput);

    std::vector<SystemVoice> installedVoices() const override;
    // espeak-ng tags its voices by language and region only where regions differ ("de",
    // "en-US"), so an exact tag is often not there.
    std::optional<SystemVoice> voiceForLanguage(const QString &tag) const override;
    std::unique_ptr<SpeechSynthesizer> makeSynthesizer() override;

private:
    EspeakSynthesizer::OutputFactory m_makeOutput;
};

} // namespace quendal
