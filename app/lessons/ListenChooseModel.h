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

#include "app/lessons/LessonStep.h"

namespace quendal {

class ListenChooseModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A lesson makes its listening step.")
    // Only hosts the dock that carries Next; it never listens here.
    Q_PROPERTY(quendal::LessonMic *mic READ micObject CONSTANT)
    Q_PROPERTY(quendal::VocabularyStore *vocabulary READ vocabulary CONSTANT)
    Q_PROPERTY(int index READ index NOTIFY wordChanged)
    Q_PROPERTY(int count READ count NOTIFY wordChanged)
    Q_PROPERTY(bool finished READ finished NOTIFY wordChanged)
    Q_PROPERTY(QString word READ word NOTIFY wordChanged)
    Q_PROPERTY(QStringList options READ options NOTIFY wordChanged)
    Q_PROPERTY(bool picked READ picked NOTIFY pickedChanged)
    // Whether the pick is the current word's meaning.
    Q_PROPERTY(bool pickedRight READ pickedRight NOTIFY pickedChanged)
    Q_PROPERTY(double advanceSeconds READ advanceSeconds CONSTANT)

public:
    static constexpr std::chrono::milliseconds kAdvance{1400};
    static constexpr int kOptions = 3;

    ListenChooseModel(LessonStepServices services, QStringList words, std::function<void()> done,
                      QObject *parent = nullptr);

    LessonMic &mic() const { return *m_mic; }
    VocabularyStore *vocabulary() const { return m_services.vocabulary; }
    int index() const { return m_index; }
    int count() const { return static_cast<int>(m_order.size()); }
    bool finished() const { return m_started && m_index >= count(); }
    QString word() const { return m_order.value(m_index); }
    QStringList options() const { return m_options; }
    bool picked() const { return m_picked.has_value(); }
    bool pickedRight() const { return m_picked && *m_picked == meaning(word()); }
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
    Q_INVOKABLE void stopVoice();

signals:
    void wordChanged();
    void pickedChanged();

private:
    LessonMic *micObject() const { return m_mic; }
    void prepareWord();

    LessonStepServices m_services;
    QStringList m_words;
    std::function<void()> m_done;
    LessonMic *m_mic;
    QStringList m_order;
    bool m_started = false;
    int m_index = 0;
    QStringList m_options;
    std::optional<QString> m_picked;
};

} // namespace quendal
