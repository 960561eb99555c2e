#pragma once
// The system voice as a service: its installed voices and new synthesizers. The service
// container makes one (EspeakVoiceBackend; FakeVoiceBackend in tests) and hands it on.
#include <memory>
#include <optional>
#include <vector>

#include <QString>

#include "app/audio/voice/SpeechSynthesizer.h"
#include "app/audio/voice/SystemVoice.h"

namespace quendal {

class VoiceBackend {
public:
    virtual ~VoiceBackend() = default;

    // Every installed voice, in the synthesizer's order. Any thread.
    virtual std::vector<SystemVoice> installedVoices() const = 0;
    // The synthesizer's own voice for an exact language tag, when it has one. Any thread.
    virtual std::optional<SystemVoice> voiceForLanguage(const QString &tag) const = 0;
    // A new synthesizer, owned by the caller. User-interface thread.
    virtual std::unique_ptr<SpeechSynthesizer> makeSynthesizer() = 0;
};

} // namespace quendal
