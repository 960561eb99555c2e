#pragma once
// What a race round asks of the sound side: the effect player (the package's reference
// library), the word voice, the system voice, the sentence clips and the lesson microphone with
// its speaking check. RaceLessonAudio is the application's; tests give a fake.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QFuture>
#include <QString>

#include "app/audio/sentences/SentencePlayOutcome.h"
#include "app/speech/turn/LessonTask.h"
#include "app/speech/SpeakCheckState.h"
#include "app/speech/SpeakOutcome.h"
#include "core/vocabulary/Levels.h"

namespace quendal {

class RaceAudio {
public:
    using Done = std::function<void()>;
    using OnResult = std::function<void(const SpeakOutcome &)>;

    virtual ~RaceAudio() = default;

    // Plays 16 kHz samples at rate 1, cutting off what the effect player plays.
    virtual void playEffect(const std::vector<float> &samples) = 0;
    // The word through the word voice, without IPA.
    virtual void playWord(const QString &word) = 0;
    // The text through the word voice with `ipa`; `done` once it has sounded (the voice caps its
    // own wait) or at once when `task` is cancelled.
    virtual void playWordAndWait(const QString &text, const std::optional<QString> &ipa,
                                 std::shared_ptr<LessonTask> task, Done done) = 0;
    // The system voice, without IPA, at rate 1.
    virtual void speak(const QString &text) = 0;
    virtual bool isSpeaking() const = 0;
    // The clip `key` of `level`'s sentence pack at rate 1.
    virtual QFuture<SentencePlayOutcome> playSentence(const std::optional<QString> &key, const QString &level) = 0;
    // The word bank's IPA of a word; none before the bank has loaded.
    virtual std::optional<QString> ipa(const QString &word) const = 0;

    virtual void warmMic() = 0;
    // Forgets the microphone's current word.
    virtual void resetMic() = 0;
    // Cancels the microphone's job and stops the speaking check.
    virtual void stopListening() = 0;
    // Plays `prompt` (with `ipa`) under "Listen …", then listens for `word` when hands-free
    // listening is on and hands the outcome to `onResult`.
    virtual void sayThenListen(const QString &prompt, const std::optional<QString> &ipa, const QString &word,
                               std::optional<Article> article, OnResult onResult) = 0;
    virtual SpeakCheckState checkState() const = 0;
    // Silences everything: microphone, voices, effects and sentences.
    virtual void stopAll() = 0;
};

} // namespace quendal
