/*
 * Answers voice queries by asking the espeak-ng library afresh on each call, and hands every new
 * synthesizer a copy of the same output factory.
 */
#include "app/audio/voice/EspeakVoiceBackend.h"

#include <algorithm>
#include <utility>

#include "app/audio/voice/EspeakLibrary.h"

namespace quendal {

EspeakVoiceBackend::EspeakVoiceBackend(EspeakSynthesizer::OutputFactory makeOutput)
    : m_makeOutput(std::move(makeOutput))
{
}

std::vector<SystemVoice> EspeakVoiceBackend::installedVoices() const
{
    return EspeakLibrary::voices();
}

std::optional<SystemVoice> EspeakVoiceBackend::voiceForLanguage(const QString &tag) const
{
    const std::vector<SystemVoice> voices = EspeakLibrary::voices();
    // The whole tag must match, ignoring case: "EN-us" finds "en-US", but "de-DE" does not find a
    // voice tagged "de".
    const auto it = std::find_if(voices.begin(), voices.end(), [&](const SystemVoice &v) {
        return v.language.compare(tag, Qt::CaseInsensitive) == 0;
    });
    return it == voices.end() ? std::nullopt : std::optional(*it);
}

std::unique_ptr<SpeechSynthesizer> EspeakVoiceBackend::makeSynthesizer()
{
    return std::make_unique<EspeakSynthesizer>(m_makeOutput);
}

} // namespace quendal
