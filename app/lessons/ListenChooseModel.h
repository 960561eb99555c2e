#pragma once
// Listen and choose: each lesson word is played in a random order and the learner picks its
// meaning among at most three options (its own and those of up to two other lesson words).
// Nothing is spoken, checked or stored; `done` is called after the last word. UI thread only.
#include <chrono>
#include <functional>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/lessons/AskedWordsStep.h"

namespace quendal {

class ListenChooseModel : public quendal::AskedWordsStep {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A lesson makes its listening step.")
    // The session only hosts the dock that carries Next; it never listens here.
    Q_PROPERTY(QStringList options READ options NOTIFY pickedChanged FINAL)
    Q_PROPERTY(bool picked READ picked NOTIFY pickedChanged FINAL)
    // Whether the pick is the current word's meaning.
    Q_PROPERTY(bool pickedRight READ pickedRight NOTIFY pickedChanged FINAL)
    Q_PROPERTY(double advanceSeconds READ advanceSeconds CONSTANT FINAL)

public:
    static constexpr std::chrono::milliseconds kAdvance{1400};
    static constexpr int kOptions = 3;

    ListenChooseModel(LessonStepServices services, QStringList words, std::function<void()> done,
                      QObject *parent = nullptr);

    // The meanings of the option words as they read now: translations that arrive while a word
    // is asked replace the glosses shown before them.
    QStringList options() const;
    bool picked() const { return m_picked.has_value(); }
    bool pickedRight() const { return m_picked && meaning(*m_picked) == meaning(word()); }
    double advanceSeconds() const { return kAdvance.count() / 1000.0; }

    // Translation, else gloss, else the spelling.
    QString meaning(const QString &word) const;

    // Draws the order the first time only, so coming back on screen keeps the place.
    Q_INVOKABLE void start();
    Q_INVOKABLE void playWord();
    Q_INVOKABLE void pick(const QString &option);
    // "idle", "right", "wrong" or "dimmed".
    Q_INVOKABLE QString optionState(const QString &option) const;
    Q_INVOKABLE void next();

signals:
    void pickedChanged();

protected:
    // The words whose meanings may stand beside the current word's: the other lesson words.
    virtual QStringList distractorPool(const QString &current) const;
    // The learner's one pick for the current word.
    virtual void answered(const QString &, bool) {}

private:
    void prepareWord();

    // The words behind the options, in the order shown, and the one whose meaning was picked.
    QStringList m_optionWords;
    std::optional<QString> m_picked;
};

} // namespace quendal
