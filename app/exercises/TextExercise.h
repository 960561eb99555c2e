#pragma once
// What the listening and the reading exercise share: a text of a level with its sentences and
// its multiple-choice questions, asked one at a time; a pick is judged at once (the right option
// read by the system voice 0.3 s later arms "Next"), and after the last question the count of
// right answers is shown. A text without questions is complete at once when the learner goes on
// to them. One playback job at a time. UI thread only.
#include <chrono>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/exercises/ExerciseServices.h"
#include "app/exercises/JobSlot.h"
#include "app/foundation/lists/RecordListModel.h"
#include "app/lessons/LearnEnvironment.h"
#include "core/content/ListeningText.h"

namespace quendal {

class TextExercise : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The reading and listening exercises are text exercises.")
    // The Learn tab's environment, which open() takes the services from; without one open() opens nothing.
    Q_PROPERTY(quendal::LearnEnvironment *env MEMBER m_env NOTIFY envChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY textChanged FINAL)
    // Rows: position, number (the sentence's index), text and lit (highlighted while read, or heard already).
    Q_PROPERTY(quendal::RecordListModel *sentences READ sentences CONSTANT FINAL)
    Q_PROPERTY(int questionCount READ questionCount NOTIFY textChanged FINAL)
    Q_PROPERTY(int question READ question NOTIFY questionChanged FINAL)
    Q_PROPERTY(QString questionCaption READ questionCaption NOTIFY questionChanged FINAL)
    Q_PROPERTY(QString questionText READ questionText NOTIFY questionChanged FINAL)
    // Rows: option, text, state ("idle", "right", "wrong", "dimmed").
    Q_PROPERTY(quendal::RecordListModel *options READ options CONSTANT FINAL)
    Q_PROPERTY(bool picked READ picked NOTIFY answerChanged FINAL)
    Q_PROPERTY(bool pickedRight READ pickedRight NOTIFY answerChanged FINAL)
    // The right option has been read: "Next" is armed.
    Q_PROPERTY(bool answerDone READ answerDone NOTIFY answerChanged FINAL)
    Q_PROPERTY(double nextSeconds READ nextSeconds NOTIFY answerChanged FINAL)
    // Every question is answered: the result card shows.
    Q_PROPERTY(bool complete READ complete NOTIFY questionChanged FINAL)
    Q_PROPERTY(int right READ right NOTIFY answerChanged FINAL)
    Q_PROPERTY(QString resultLine READ resultLine NOTIFY questionChanged FINAL)
    Q_PROPERTY(bool allRight READ allRight NOTIFY questionChanged FINAL)
    // The learning language is written right to left (Persian).
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY textChanged FINAL)

public:
    static constexpr std::chrono::milliseconds kAnswerLead{300};
    static constexpr std::chrono::milliseconds kNextRight{1200};

    ~TextExercise() override;

    QString title() const { return m_title; }
    RecordListModel *sentences() { return &m_sentenceRows; }
    int questionCount() const { return int(m_questions.size()); }
    int question() const { return m_question; }
    QString questionCaption() const;
    QString questionText() const;
    RecordListModel *options() { return &m_options; }
    bool picked() const { return m_picked.has_value(); }
    std::optional<int> pickedOption() const { return m_picked; }
    bool pickedRight() const;
    bool answerDone() const { return m_answerDone; }
    double nextSeconds() const;
    bool complete() const { return m_complete; }
    int right() const { return m_right; }
    QString resultLine() const;
    bool allRight() const { return m_right == questionCount(); }
    bool rightToLeft() const { return m_rightToLeft; }
    // "idle", "right", "wrong" or "dimmed".
    QString answerState(int option) const;
    ExerciseVoice &voice() const { return *m_voice; }

    // A tap on an option: judged once, then the right option is read.
    Q_INVOKABLE void pick(int option);
    // "Next" after a pick: the next question, or the result after the last.
    Q_INVOKABLE void next();
    // The final "Next": the block is complete.
    Q_INVOKABLE void close();

signals:
    void envChanged();
    void textChanged();
    void questionChanged();
    void answerChanged();
    // The final "Next": the block is complete. Nothing about the result is passed on.
    void finished();

protected:
    explicit TextExercise(QObject *parent);

    // The exercise's text; `cap` is the longest wait for the system voice.
    void setText(const ExerciseServices &services, CEFRLevel level, std::chrono::milliseconds cap, QString title,
                 std::vector<ListeningText::Sentence> sentences, std::vector<ListeningText::Question> questions);
    const std::vector<ListeningText::Sentence> &sentenceList() const { return m_sentences; }
    const ListeningText::Question *currentQuestion() const;
    // Shows the first question, or completes at once when there is none.
    void enterQuestions();
    // Rebuilds the sentence rows (their lit role).
    void updateSentences();
    virtual bool sentenceLit(const ListeningText::Sentence &sentence) const = 0;
    // A wrong pick waits this long before going on by itself.
    virtual std::chrono::milliseconds nextWrong() const = 0;
    // Cancels the running job for a pick (the reading clears its highlight as well).
    virtual void cancelForPick() { m_job.cancel(); }
    // A new question is shown (not the first: see enterQuestions()).
    virtual void questionShown() {}
    // The last question has been answered.
    virtual void completed() {}

    LearnEnvironment *m_env = nullptr;
    JobSlot m_job;

private:
    void showQuestion();
    void setComplete();

    QString m_title;
    ExerciseVoice *m_voice = nullptr;
    std::vector<ListeningText::Sentence> m_sentences;
    std::vector<ListeningText::Question> m_questions;
    bool m_rightToLeft = false;
    int m_question = 0;
    std::optional<int> m_picked;
    int m_right = 0;
    bool m_answerDone = false;
    bool m_complete = false;
    RecordListModel m_sentenceRows;
    RecordListModel m_options;
};

} // namespace quendal
