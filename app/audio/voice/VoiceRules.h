#pragma once
// The rules for choosing and naming the system voice, over a list of installed voices.
// Pure functions; the voice catalog applies them to the installed list and the settings.
#include <optional>
#include <vector>

#include <QString>

#include "app/audio/voice/SystemVoice.h"
#include "app/foundation/settings/LearnLanguage.h"

namespace quendal::VoiceRules {

// The installed voices whose language tag begins with the learning language's code, in the
// given order ("de-DE", "de-AT" and "de-CH" are all German).
std::vector<SystemVoice> voicesOf(LearnLanguage language, const std::vector<SystemVoice> &installed);

// The exact tag a preferred voice of the language has: "de-DE", "en-US", "fa-IR".
QString preferredTag(LearnLanguage language);

// The best voice of `voices` (the learning language's list): the first premium, then enhanced,
// then standard voice tagged exactly with the preferred tag; else the first voice of the list;
// else `platformVoice` (the synthesizer's voice for the preferred tag, when it has one).
std::optional<SystemVoice> defaultVoice(const std::vector<SystemVoice> &voices, LearnLanguage language,
                                        const std::optional<SystemVoice> &platformVoice);

// The voice whose identifier is the learner's choice (the setting "referenceVoiceID"); when
// the choice is empty or names no voice of the list, `fallback` (the default voice).
std::optional<SystemVoice> selectedVoice(const std::vector<SystemVoice> &voices, const QString &chosenIdentifier,
                                         const std::optional<SystemVoice> &fallback);

// The voice's name for the settings and practice screens: " (Enhanced)" or " (Premium)" added
// unless the name already says so ("enhanced"/"erweitert", "premium", in any letter case).
QString displayName(const SystemVoice &voice);

} // namespace quendal::VoiceRules
