#pragma once
// One request to the system voice: a text, an optional phonetic transcription, a voice and a
// speaking rate. Each utterance has its own id, so a late report about an older one is told
// apart from the current one even when the texts are equal.
#include <optional>

#include <QString>
#include <QtGlobal>

#include "app/audio/voice/SystemVoice.h"

namespace quendal {

struct Utterance {
    // The synthesizer's normal speaking rate, on its 0 … 1 scale.
    static constexpr float kDefaultRate = 0.5F;

    quint64 id = 0;
    QString text;
    // IPA to pronounce the text by; present only when one was given (it may trim to empty).
    std::optional<QString> ipa;
    // The voice to speak with; none means the synthesizer's own default voice.
    std::optional<SystemVoice> voice;
    float rate = kDefaultRate;

    // An utterance with a fresh id. A non-empty IPA is attached with "/", "[", "]" and blanks
    // trimmed from both ends and nothing else changed; an absent or empty one attaches none.
    static Utterance make(const QString &text, const std::optional<QString> &ipa = std::nullopt);
};

// The utterance rate for a requested playback rate (1 = normal): 0.33 below 0.6, 0.42 below
// 0.9, else the default rate (also for NaN); speech is never made faster than normal.
float utteranceRate(float requestedRate);

// The synthesizer's words per minute for an utterance rate: the default rate is espeak-ng's
// normal 175, scaled in proportion and kept within its 80 … 450.
int wordsPerMinute(float utteranceRate);

} // namespace quendal
