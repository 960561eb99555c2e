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

#include "app/lessons/AskedWordsStep.h"
#include "app/lessons/RecallVerdict.h"
#include "app/speech/views/SoundRowModel.h"

namespace quendal {


class RecallStepModel : public quendal::AskedWordsStep {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A lesson makes its recall step.")
    Q_PROPERTY(QString spelling READ spelling NOTIFY wordChanged FINAL)
    // The meaning, or "?" when there is none.
    Q_PROPERTY(QString prompt READ prompt NOTIFY wordChanged FINAL)
    Q_PROPERTY(QString article READ articleText NOTIFY wordChanged FINAL)
    Q_PROPERTY(bool judged READ judged NOTIFY stateChanged FINAL)
    // None before a verdict.
    Q_PROPERTY(Verdict verdict READ verdictValue NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString verdictLine READ verdictLine NOTIFY stateChanged FINAL)
    // Whether the take has sounds for the sound row.
    Q_PROPERTY(bool hasPhones READ hasPhones NOTIFY stateChanged FINAL)
    // The take's sounds, the flagged ones with what was heard instead.
    Q_PROPERTY(quendal::SoundRowModel *sounds READ sounds CONSTANT FINAL)
    Q_PROPERTY(bool armed READ armed NOTIFY stateChanged FINAL)
    Q_PROPERTY(double advanceSeconds READ advanceSeconds NOTIFY stateChanged FINAL)

public:
    // The verdict as the view draws it: None before one, then RecallVerdict::Case's order.
    // Capitalised: QML reads enum values only so (RecallStepModel.Right).
    enum class Verdict { None, WrongArticle, Right, RightFlagged, OtherWord };
    Q_ENUM(Verdict)

    static constexpr std::chrono::milliseconds kListenDelay{700};
    static constexpr std::chrono::milliseconds kAdvanceRight{1400};
    static constexpr std::chrono::milliseconds kAdvanceWrong{2600};

    RecallStepModel(LessonStepServices services, QStringList words, std::function<void()> done,
                    QObject *parent = nullptr);

    QString spelling() const;
    QString prompt() const;
    std::optional<Article> article() const;
    QString articleText() const { return LessonStep::articleName(article()); }
    const std::optional<SpeakOutcome> &outcome() const { return m_outcome; }
    const std::optional<RecallVerdict> &verdict() const { return m_verdict; }
    bool judged() const { return m_verdict.has_value(); }
    Verdict verdictValue() const { return m_verdict ? Verdict(int(m_verdict->kind) + 1) : Verdict::None; }
    QString verdictLine() const;
    bool hasPhones() const { return m_outcome && !m_outcome->phones.empty(); }
    SoundRowModel *sounds() const { return m_sounds; }
    bool armed() const { return m_armed; }
    double advanceSeconds() const;

    Q_INVOKABLE void appear();
    void handleOutcome(const SpeakOutcome &outcome) override;
    // The word, with its article when it has one.
    LessonMicDockModel::Target micTarget() const override { return {spelling(), article()}; }
    Q_INVOKABLE void showAnswer();
    Q_INVOKABLE void advance();

signals:
    void stateChanged();

private:
    void startWord();
    void judge(RecallVerdict verdict, const QString &answer);
    void setOutcome(std::optional<SpeakOutcome> outcome);

    SoundRowModel *m_sounds;
    std::optional<SpeakOutcome> m_outcome;
    std::optional<RecallVerdict> m_verdict;
    bool m_armed = false;
};

} // namespace quendal
