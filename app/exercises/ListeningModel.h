#pragma once
// The listening exercise: a hidden text read sentence by sentence (a bar per sentence fills as
// it is heard), "To the questions" armed once the whole text has been heard, the questions read
// aloud one by one, and at the finish the text revealed with "n of m right"; its sentences can
// then be replayed. Stores nothing; "Next" on the result emits finished().
//
//   ListeningModel { id: listening; textId: "ich-bin-anna" }   // Component.onCompleted: open()
#include <chrono>

#include <QtQml/qqmlregistration.h>

#include "app/exercises/TextExercise.h"

namespace quendal {

class ListeningModel : public quendal::TextExercise {
    Q_OBJECT
    QML_ELEMENT
    // Input of open(): the listening text to load from the content store.
    Q_PROPERTY(QString textId MEMBER m_textId NOTIFY textIdChanged FINAL)
    Q_PROPERTY(QString scene READ scene NOTIFY textChanged FINAL)
    Q_PROPERTY(QString speakerName READ speakerName NOTIFY textChanged FINAL)
    Q_PROPERTY(int spokenCount READ spokenCount NOTIFY progressChanged FINAL)
    // The learner has gone on to the questions.
    Q_PROPERTY(bool listened READ listened NOTIFY progressChanged FINAL)
    // The text is shown (at the finish).
    Q_PROPERTY(bool reveal READ reveal NOTIFY progressChanged FINAL)
    // "To the questions" goes on by itself: the whole text has been heard.
    Q_PROPERTY(bool questionsArmed READ questionsArmed NOTIFY progressChanged FINAL)
    Q_PROPERTY(double questionsSeconds READ questionsSeconds CONSTANT FINAL)

public:
    static constexpr std::chrono::milliseconds kLead{300};
    static constexpr std::chrono::milliseconds kSentenceGap{350};
    static constexpr std::chrono::milliseconds kQuestionLead{250};
    static constexpr std::chrono::milliseconds kVoiceCap{10000};
    static constexpr std::chrono::milliseconds kNextWrong{2400};
    static constexpr std::chrono::milliseconds kQuestionsAdvance{1400};

    explicit ListeningModel(QObject *parent = nullptr);

    // From QML: the environment's services and the text `textId`; nothing when it cannot be loaded.
    Q_INVOKABLE void open();
    void open(const ExerciseServices &services, const ListeningText &text);

    QString scene() const { return m_scene; }
    QString speakerName() const { return m_speakerName; }
    int spokenCount() const { return m_spokenCount; }
    bool listened() const { return m_listened; }
    bool reveal() const { return m_reveal; }
    bool questionsArmed() const;
    double questionsSeconds() const { return std::chrono::duration<double>(kQuestionsAdvance).count(); }

    // The screen comes into view, and "Play again": the reading of the whole text starts over.
    Q_INVOKABLE void playAll();
    // The screen goes away: the job, the clip and the voice stop.
    Q_INVOKABLE void stopAll();
    Q_INVOKABLE void toQuestions();
    Q_INVOKABLE void playQuestion();
    // At the finish: a tap on a sentence of the shown text.
    Q_INVOKABLE void playSentence(int position);

signals:
    void textIdChanged();
    void progressChanged();

protected:
    bool sentenceLit(const ListeningText::Sentence &sentence) const override;
    std::chrono::milliseconds nextWrong() const override { return kNextWrong; }
    void questionShown() override { readQuestion(); }
    void completed() override;

private:
    void readSentence(const std::shared_ptr<LessonTask> &task, std::size_t position);
    void readQuestion();
    void setSpokenCount(int count);

    QString m_textId;
    QString m_scene;
    QString m_speakerName;
    std::vector<std::optional<std::string>> m_questionAudio;
    int m_spokenCount = 0;
    bool m_listened = false;
    bool m_reveal = false;
};

} // namespace quendal
