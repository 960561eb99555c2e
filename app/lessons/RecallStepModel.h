#pragma once
// The recall step: for each word, in a random order, only its meaning is shown and the learner
// says the word (with its article where it has one). The take decides a verdict; the word is
// then revealed and played, and Next arms once it has sounded. "Show the answer" gives up on the
// word. Stores nothing; `done` after the last word, or at once without words. UI thread only.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/lessons/LessonStep.h"
#include "app/lessons/RecallVerdict.h"

namespace quendal {

class RecallStepModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A lesson makes its recall step.")
    Q_PROPERTY(quendal::LessonMic *mic READ micObject CONSTANT)
    Q_PROPERTY(quendal::VocabularyStore *vocabulary READ vocabulary CONSTANT)
    Q_PROPERTY(int index READ index NOTIFY wordChanged)
    Q_PROPERTY(int count READ count NOTIFY wordChanged)
    Q_PROPERTY(bool finished READ finished NOTIFY wordChanged)
    Q_PROPERTY(QString word READ word NOTIFY wordChanged)
    Q_PROPERTY(QString spelling READ spelling NOTIFY wordChanged)
    // The meaning, or "?" when there is none.
    Q_PROPERTY(QString prompt READ prompt NOTIFY wordChanged)
    Q_PROPERTY(QString article READ articleText NOTIFY wordChanged)
    Q_PROPERTY(bool judged READ judged NOTIFY stateChanged)
    // RecallVerdict::caseName(); empty before a verdict.
    Q_PROPERTY(QString verdict READ verdictName NOTIFY stateChanged)
    Q_PROPERTY(QString verdictLine READ verdictLine NOTIFY stateChanged)
    // Whether the take has sounds for the sound row.
    Q_PROPERTY(bool hasPhones READ hasPhones NOTIFY stateChanged)
    Q_PROPERTY(bool armed READ armed NOTIFY stateChanged)
    Q_PROPERTY(double advanceSeconds READ advanceSeconds NOTIFY stateChanged)

public:
    static constexpr std::chrono::milliseconds kListenDelay{700};
    static constexpr std::chrono::milliseconds kAdvanceRight{1400};
    static constexpr std::chrono::milliseconds kAdvanceWrong{2600};

    RecallStepModel(LessonStepServices services, QStringList words, std::function<void()> done,
                    QObject *parent = nullptr);
    ~RecallStepModel() override;

    LessonMic &mic() const { return *m_mic; }
    VocabularyStore *vocabulary() const { return m_services.vocabulary; }
    int index() const { return m_index; }
    int count() const { return static_cast<int>(m_order.size()); }
    bool finished() const { return m_started && m_index >= count(); }
    QString word() const { return m_order.value(m_index); }
    QString spelling() const;
    QString prompt() const;
    std::optional<Article> article() const;
    QString articleText() const { return LessonStep::articleName(article()); }
    const std::optional<SpeakOutcome> &outcome() const { return m_outcome; }
    const std::optional<RecallVerdict> &verdict() const { return m_verdict; }
    bool judged() const { return m_verdict.has_value(); }
    QString verdictName() const { return m_verdict ? m_verdict->caseName() : QString(); }
    QString verdictLine() const;
    bool hasPhones() const { return m_outcome && !m_outcome->phones.empty(); }
    bool armed() const { return m_armed; }
    double advanceSeconds() const;

    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    void handleOutcome(const SpeakOutcome &outcome);
    Q_INVOKABLE void showAnswer();
    Q_INVOKABLE void advance();

signals:
    void wordChanged();
    void stateChanged();

private:
    LessonMic *micObject() const { return m_mic; }
    LessonMic::OnResult handler();
    void startWord();
    void judge(RecallVerdict verdict, const QString &answer);

    LessonStepServices m_services;
    QStringList m_words;
    std::function<void()> m_done;
    LessonMic *m_mic;
    QStringList m_order;
    bool m_started = false;
    int m_index = 0;
    std::optional<SpeakOutcome> m_outcome;
    std::optional<RecallVerdict> m_verdict;
    bool m_armed = false;
    // The answer being played; cancelled on advance, so its end never arms a later word.
    std::shared_ptr<LessonTask> m_answerTask;
};

} // namespace quendal
