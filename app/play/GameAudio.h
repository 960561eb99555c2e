#pragma once
// What a quiz question says: its prompt when it appears (0.2 s later) and its resolved form
// once it has been answered (0.25 s later), each from its recorded clip when the pack has it,
// else through the word voice for words or the system voice for sentences. The reveal arms the
// footer (answerDone) once heard, a system voice being waited for at most 12 s. One job at a
// time: every prompt and reveal cancels the one before. UI thread only.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>

#include "app/exercises/ExerciseVoice.h"
#include "app/foundation/values/Required.h"
#include "app/speech/turn/LessonTask.h"
#include "app/speech/turn/WordVoice.h"
#include "core/games/GameQuestion.h"

namespace quendal {

class ReferenceLibrary;
class SpeechSettings;

class GameAudio : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kPromptPause{200};
    static constexpr std::chrono::milliseconds kRevealPause{250};
    static constexpr std::chrono::milliseconds kVoiceCap{12000};
    static constexpr float kRate = 1.0F;

    struct Services {
        SentenceClips clips;
        // The installed system voices, for the questions without a clip and the words.
        Required<VoiceCatalog> voices;
        // None while the package has none.
        ReferenceLibrary *references = nullptr;
        std::shared_ptr<const Clock> clock;
        std::shared_ptr<Scheduler> scheduler;
    };

    // `level`: the run's level, the pack of questions that name none.
    // `speech` gives the words' playback speed; it must outlive the audio.
    GameAudio(Services services, SpeechSettings &speech, CEFRLevel level, QObject *parent = nullptr);
    ~GameAudio() override;

    bool answerDone() const { return m_answerDone; }

    void playPrompt(const GameQuestion &question);
    // Stops what sounds and says the resolved form; answerDone at once when there is none.
    void revealAnswer(const GameQuestion &question);
    // The job ends and every source stops.
    void stop();

signals:
    void answerDoneChanged();

private:
    void cancel();
    void setAnswerDone(bool done);
    void silence();
    // The question's pack, else the run's.
    void usePack(const GameQuestion &question);
    // The clip when it plays, else `fallback` (at once when there is no clip).
    void clipElse(const std::shared_ptr<LessonTask> &task, const std::optional<std::string> &clip,
                  std::function<void()> fallback);

    Services m_services;
    CEFRLevel m_level;
    // The pack of the question being said.
    CEFRLevel m_pack;
    ExerciseVoice *m_sentences;
    WordVoice *m_words;
    std::shared_ptr<LessonTask> m_task;
    bool m_answerDone = false;
};

} // namespace quendal
