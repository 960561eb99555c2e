/*
 * Passes the round's sound requests on to the services that carry them out. Single words, prompts
 * and listening go through a word voice and a microphone that share one speech object, effects
 * through the reference library, and sentences through the clip functions. The library, the
 * catalog and the clip functions may each be absent; the calls that need them then do nothing or
 * return an empty answer. stopAll() reaches every one of these sources.
 */
#include "app/race/session/RaceLessonAudio.h"

#include <QFuture>

#include "app/audio/ReferenceLibrary.h"
#include "app/road/model/RoadCatalog.h"
#include "core/vocabulary/WordBank.h"

namespace quendal {

// The microphone has to exist before the word voice, which is built on its speech object, so m_mic
// must stay declared before m_voice. `voice` is not moved from, because the speaker still needs
// its voices.
RaceLessonAudio::RaceLessonAudio(LessonMic::Services mic, WordVoice::Services voice, LessonModels models,
                                 SentenceClips sentences, const RoadCatalog *catalog)
    : m_mic(std::make_unique<LessonMic>(std::move(mic))),
      m_voice(std::make_unique<WordVoice>(voice, m_mic->speech())),
      m_speaker(std::make_unique<ReferenceSpeaker>(voice.voices)),
      m_models(models),
      m_sentences(std::move(sentences)),
      m_catalog(catalog)
{
}

RaceLessonAudio::~RaceLessonAudio() = default;

void RaceLessonAudio::playEffect(const std::vector<float> &samples)
{
    if (m_models.references)
        m_models.references->play(samples, 1.0f);
}

void RaceLessonAudio::playWord(const QString &word)
{
    // Whether the microphone is live is asked at each call, as it can change between two words.
    m_voice->play(word, m_models.references, std::nullopt, m_mic->micLive());
}

void RaceLessonAudio::playWordAndWait(const QString &text, const std::optional<QString> &ipa,
                                      std::shared_ptr<LessonTask> task, Done done)
{
    m_voice->playAndWait(text, m_models.references, ipa, m_mic->micLive(), std::move(task), std::move(done));
}

void RaceLessonAudio::speak(const QString &text) { m_speaker->speak(text, std::nullopt, 1.0f); }

bool RaceLessonAudio::isSpeaking() const { return m_speaker->isSpeaking(); }

QFuture<SentencePlayOutcome> RaceLessonAudio::playSentence(const std::optional<QString> &key, const QString &level)
{
    // Without a play function the caller gets a future that is already finished, so waiting on it
    // does not hang.
    if (!m_sentences.play)
        return QtFuture::makeReadyFuture(SentencePlayOutcome::noClip(false));
    return m_sentences.play(key, level, 1.0f);
}

// Empty in three cases: no catalog, no word bank in it, or no entry for the word.
std::optional<QString> RaceLessonAudio::ipa(const QString &word) const
{
    const auto bank = m_catalog ? m_catalog->wordBank() : nullptr;
    if (!bank)
        return std::nullopt;
    const auto found = bank->ipa(word.toStdString());
    if (!found)
        return std::nullopt;
    return QString::fromStdString(*found);
}

void RaceLessonAudio::warmMic() { m_mic->warm(); }

void RaceLessonAudio::resetMic() { m_mic->reset(); }

void RaceLessonAudio::stopListening() { m_mic->finish(); }

void RaceLessonAudio::sayThenListen(const QString &prompt, const std::optional<QString> &ipa, const QString &word,
                                    std::optional<Article> article, OnResult onResult)
{
    m_mic->sayThenListen(prompt, ipa, word, article, m_models, std::move(onResult));
}

SpeakCheckState RaceLessonAudio::checkState() const { return m_mic->check().state(); }

// Each source is stopped on its own, as stopping one does not silence the others; a new kind of
// sound needs its stop here as well.
void RaceLessonAudio::stopAll()
{
    m_mic->stopAll(m_models);
    m_voice->speaker().stop();
    if (m_models.references)
        WordVoice::silence(*m_models.references);
    if (m_sentences.stop)
        m_sentences.stop();
    m_speaker->stop();
}

} // namespace quendal
