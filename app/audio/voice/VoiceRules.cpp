/*
 * Narrows the installed voices to one language, ranks them for a default, resolves the learner's
 * stored identifier and builds the name to show. The functions keep no state and return copies, so
 * a result outlives the lists passed in. In the catalog the filtered list feeds the default
 * choice, which then serves as the fallback of the selection.
 */
#include "app/audio/voice/VoiceRules.h"

#include <algorithm>
#include <array>

namespace quendal::VoiceRules {

std::vector<SystemVoice> voicesOf(LearnLanguage language, const std::vector<SystemVoice> &installed)
{
    const QString code = language.rawValue();
    std::vector<SystemVoice> out;
    // Order is preserved, which matters because defaultVoice may fall back to the first entry.
    std::copy_if(installed.begin(), installed.end(), std::back_inserter(out),
                 [&](const SystemVoice &v) { return v.language.startsWith(code); });
    return out;
}

QString preferredTag(LearnLanguage language)
{
    return language.speechLocale();
}

std::optional<SystemVoice> defaultVoice(const std::vector<SystemVoice> &voices, LearnLanguage language,
                                        const std::optional<SystemVoice> &platformVoice)
{
    const QString tag = preferredTag(language);
    constexpr std::array tiers{VoiceQuality::premium, VoiceQuality::enhanced, VoiceQuality::standard};
    // Quality is the outer loop, so it outranks list position: a premium "de-DE" voice wins over a
    // standard "de-DE" one listed before it. A premium "de-AT" voice still loses to a standard
    // "de-DE" one, because every tier demands the exact tag.
    for (VoiceQuality quality : tiers) {
        const auto it = std::find_if(voices.begin(), voices.end(), [&](const SystemVoice &v) {
            return v.quality == quality && v.language == tag;
        });
        if (it != voices.end())
            return *it;
    }
    if (!voices.empty())
        return voices.front();
    return platformVoice;
}

std::optional<SystemVoice> selectedVoice(const std::vector<SystemVoice> &voices, const QString &chosenIdentifier,
                                         const std::optional<SystemVoice> &fallback)
{
    if (!chosenIdentifier.isEmpty()) {
        const auto it = std::find_if(voices.begin(), voices.end(),
                                     [&](const SystemVoice &v) { return v.identifier == chosenIdentifier; });
        if (it != voices.end())
            return *it;
    }
    return fallback;
}

QString displayName(const SystemVoice &voice)
{
    const QString lower = voice.name.toLower();
    switch (voice.quality) {
    case VoiceQuality::enhanced:
        // Only the comparison uses the lower-cased name: "Anna" becomes "Anna (Enhanced)", while
        // "Anna (Erweitert)" is returned unchanged.
        if (lower.contains(QLatin1String("enhanced")) || lower.contains(QLatin1String("erweitert")))
            return voice.name;
        return voice.name + QLatin1String(" (Enhanced)");
    case VoiceQuality::premium:
        if (lower.contains(QLatin1String("premium")))
            return voice.name;
        return voice.name + QLatin1String(" (Premium)");
    case VoiceQuality::standard:
        break;
    }
    return voice.name;
}

} // namespace quendal::VoiceRules
