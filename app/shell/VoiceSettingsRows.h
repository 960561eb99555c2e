#pragma once
// How the voice settings list the system voices: their order, the caption under a voice's name,
// and the sentence a voice says when it is tapped. Pure functions.
#include <vector>

#include <QString>

#include "app/audio/voice/SystemVoice.h"
#include "app/foundation/settings/LearnLanguage.h"

namespace quendal::VoiceSettingsRows {

// Higher quality first (premium, enhanced, standard); within one quality the names run from Z
// to A in plain code order; equal voices keep their order.
std::vector<SystemVoice> sorted(std::vector<SystemVoice> voices);

// "Premium", "Enhanced" or "Standard".
QString qualityWord(VoiceQuality quality);
// German voices: "Österreich" (de-AT), "Schweiz" (de-CH), else "Deutschland". Other languages:
// the region's own name when the tag names a region ("en-GB" → "United Kingdom"), else empty.
QString regionWord(const QString &languageTag);
// The quality word, then " · " and the region word when there is one.
QString caption(const SystemVoice &voice);

// What a tapped voice says in the learning language.
QString sampleSentence(LearnLanguage language);

} // namespace quendal::VoiceSettingsRows
