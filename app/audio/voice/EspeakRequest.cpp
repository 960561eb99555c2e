/*
 * Translates an utterance into an engine request; voice and rate are set first, so they hold both
 * for the phoneme path, which returns early, and for the text path.
 */
#include "app/audio/voice/EspeakRequest.h"

#include "app/audio/voice/IpaPhonemes.h"

namespace quendal {

EspeakLibrary::Request espeakRequest(const Utterance &utterance)
{
    EspeakLibrary::Request request;
    request.wordsPerMinute = wordsPerMinute(utterance.rate);
    // Without a voice the engine speaks with its default voice, which is English.
    const QString language = utterance.voice ? utterance.voice->language : QStringLiteral("en");
    if (utterance.voice)
        request.voice = utterance.voice->identifier.toStdString();
    if (utterance.ipa) {
        // No value means the IPA did not convert, and phonemeInput stays false for the text.
        if (auto phonemes = IpaPhonemes::espeakInput(utterance.ipa->toStdString(), language.toStdString())) {
            request.input = std::move(*phonemes);
            request.phonemeInput = true;
            return request;
        }
    }
    request.input = utterance.text.toStdString();
    return request;
}

} // namespace quendal
