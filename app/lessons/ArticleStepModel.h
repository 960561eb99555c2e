#pragma once
// The article step: for each noun, in a random order, the learner taps der, die or das, or
// says the word with its article. The right answer is spoken back after every choice, then
// Next arms. Stores nothing; `done` after the last word, or at once without words. A word that
// has lost its article by the time it comes up is skipped. UI thread only.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/lessons/AskedWordsStep.h"

namespace quendal {

class ArticleStepModel : public quendal::AskedWordsStep {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A lesson makes its article step.")
    Q_PROPERTY(QString spelling READ spelling NOTIFY wordChanged FINAL)
    Q_PROPERTY(QString meaning READ meaning NOTIFY wordChanged FINAL)
    // "der", "die" or "das"; the picked one empty while nothing is picked.
    Q_PROPERTY(QString correctArticle READ correctArticle NOTIFY wordChanged FINAL)
    Q_PROPERTY(QString picked READ pickedName NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool pickedRight READ pickedRight NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool heardUnsure READ heardUnsure NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool spokenDone READ spokenDone NOTIFY stateChanged FINAL)
    // "It is “das Haus”." after a wrong choice; empty otherwise.
    Q_PROPERTY(QString correctionLine READ correctionLine NOTIFY stateChanged FINAL)
    Q_PROPERTY(double advanceSeconds READ advanceSeconds NOTIFY stateChanged FINAL)

public:
    static constexpr std::chrono::milliseconds kListenDelay{600};
    static constexpr std::chrono::milliseconds kAnswerDelay{250};
    static constexpr std::chrono::milliseconds kAdvanceRight{1400};
    static constexpr std::chrono::milliseconds kAdvanceWrong{2200};

    ArticleStepModel(LessonStepServices services, QStringList words, std::function<void()> done,
                     QObject *parent = nullptr);

    QString spelling() const;
    QString meaning() const;
    std::optional<Article> article() const;
    QString correctArticle() const;
    std::optional<Article> picked() const { return m_picked; }
    QString pickedName() const;
    bool pickedRight() const;
    bool heardUnsure() const { return m_heardUnsure; }
    bool spokenDone() const { return m_spokenDone; }
    QString correctionLine() const;
    double advanceSeconds() const;
    // "idle", "right", "wrong" or "dimmed" for the button of `article`.
    Q_INVOKABLE QString buttonState(const QString &article) const;

    Q_INVOKABLE void appear();
    // A tapped article ("der", "die", "das").
    Q_INVOKABLE void pickName(const QString &article);
    void pick(Article article);
    void handleOutcome(const SpeakOutcome &outcome) override;
    // The word with its article: the check hears which article leads.
    LessonMicDockModel::Target micTarget() const override { return {spelling(), article()}; }
    Q_INVOKABLE void advance();

signals:
    void stateChanged();

private:
    void startWord();
    void sayAnswer(const std::shared_ptr<LessonTask> &task);

    std::optional<Article> m_picked;
    bool m_heardUnsure = false;
    bool m_spokenDone = false;
};

} // namespace quendal
