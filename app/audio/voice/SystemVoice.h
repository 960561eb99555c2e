#pragma once
// One installed voice of the system's speech synthesizer, as the voice settings list it.
#include <QString>

namespace quendal {

// Better voices come in higher tiers; a synthesizer without tiers reports every voice as standard.
enum class VoiceQuality { standard, enhanced, premium };

struct SystemVoice {
    // Stable across launches; what the setting "referenceVoiceID" stores.
    QString identifier;
    // BCP 47 language tag ("de-DE", "en-US", "fa").
    QString language;
    // The synthesizer's own name of the voice.
    QString name;
    VoiceQuality quality = VoiceQuality::standard;

    bool operator==(const SystemVoice &) const = default;
};

} // namespace quendal
