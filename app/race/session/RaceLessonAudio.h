#pragma once
// The race round's sound side on the application's services: effects through the package's
// reference library, words through a word voice of the round's own, sentences and prompts
// through the system voice and the sentence clips, spoken answers through a lesson microphone.
// Lives as long as its round; UI thread only.
#include <memory>

#include "app/exercises/SentenceClips.h"
#include "app/speech/turn/LessonMic.h"
#include "app/speech/turn/LessonModels.h"
#include "app/race/session/RaceAudio.h"

namespace quendal {

class RoadCatalog;

class RaceLessonAudio final : public RaceAudio {
public:
    // `models` and `catalog` (may be null: no IPA) must outlive this.
    RaceLessonAudio(LessonMic::Services mic, WordVoice::Services voice, LessonModels models, SentenceClips sentences,
                    const RoadCatalog *catalog);
    ~RaceLessonAudio() override;

    LessonMic &mic() const { return *m_mic; }

    void playEffect(const std::vector<float> &samples) override;
    void playWord(const QString &word) override;
    void playWordAndWait(const QString &text, const std::optional<QString> &ipa, std::shared_ptr<LessonTask> task,
                         Done done) override;
    void speak(const QString &text) override;
    bool isSpeaking() const override;
    QFuture<SentencePlayOutcome> playSentence(const std::optional<QString> &key, const QString &level) override;
    std::optional<QString> ipa(const QString &word) const override;
    void warmMic() override;
    void resetMic() override;
    void stopListening() override;
    void sayThenListen(const QString &prompt, const std::optional<QString> &ipa, const QString &word,
                       std::optional<Article> article, OnResult onResult) override;
    SpeakCheckState checkState() const override;
    void stopAll() override;

private:
    std::unique_ptr<LessonMic> m_mic;
    std::unique_ptr<WordVoice> m_voice;
    std::unique_ptr<ReferenceSpeaker> m_speaker;
    LessonModels m_models;
    SentenceClips m_sentences;
    const RoadCatalog *m_catalog;
};

} // namespace quendal
