#pragma once
// The common ground of the lesson steps that ask the lesson's words one by one in a random
// order (listen and choose, article, recall): the order drawn once, the position in it, the end
// reported once past the last word (or at once without words), the step's own microphone
// session and the kept task that plays an answer. UI thread only.
#include <functional>
#include <memory>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/lessons/LessonStep.h"

namespace quendal {

class AskedWordsStep : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(quendal::LessonMic *mic READ micObject CONSTANT FINAL)
    // The microphone dock under the step; its key listens for micTarget().
    Q_PROPERTY(quendal::LessonMicDockModel *dock READ dock CONSTANT FINAL)
    Q_PROPERTY(quendal::VocabularyStore *vocabulary READ vocabulary CONSTANT FINAL)
    Q_PROPERTY(int index READ index NOTIFY wordChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY wordChanged FINAL)
    // Past the last word: the step shows nothing more.
    Q_PROPERTY(bool finished READ finished NOTIFY wordChanged FINAL)
    // The word as the lesson lists it; empty before the order is drawn and past the end.
    Q_PROPERTY(QString word READ word NOTIFY wordChanged FINAL)

public:
    ~AskedWordsStep() override;

    LessonMic &mic() const { return *m_mic; }
    LessonMicDockModel *dock() const { return m_dock; }
    VocabularyStore *vocabulary() const { return m_services.vocabulary.get(); }
    int index() const { return m_index; }
    int count() const { return static_cast<int>(m_order.size()); }
    bool finished() const { return m_started && m_index >= count(); }
    // A word is being asked.
    bool asking() const { return m_started && m_index < count(); }
    QString word() const { return asking() ? m_order[m_index] : QString(); }

    // The step leaves the screen: the answer and all listening and playback stop.
    Q_INVOKABLE void disappear();
    // Every spoken result of the step's session.
    virtual void handleOutcome(const SpeakOutcome &) {}
    // What the dock's key listens for; none by default (the key does nothing).
    virtual LessonMicDockModel::Target micTarget() const { return {}; }

signals:
    void wordChanged();

protected:
    AskedWordsStep(LessonStepServices services, QStringList words, std::function<void()> done, QObject *parent);

    // Draws the order the first time only; false when there is nothing to ask (then done).
    bool begin();
    // Moves to the next word; false past the last (then done).
    bool step();
    // The session's results, to handleOutcome() while the step lives.
    LessonMic::OnResult handler();
    // A new kept answer task in place of the old one, which is cancelled.
    std::shared_ptr<LessonTask> newAnswerTask();
    void cancelAnswer();

    // The words as the lesson lists them.
    const QStringList &lessonWords() const { return m_words; }

    LessonStepServices m_services;

private:
    LessonMic *micObject() const { return m_mic; }

    QStringList m_words;
    std::function<void()> m_done;
    LessonMic *m_mic;
    LessonMicDockModel *m_dock;
    QStringList m_order;
    bool m_started = false;
    int m_index = 0;
    std::shared_ptr<LessonTask> m_answerTask;
};

} // namespace quendal
