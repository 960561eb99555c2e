#pragma once
// The lesson microphone dock: the microphone dock wired to a step's microphone session. A tap
// on the key (hands-free mode) pauses or listens now, a press and release (hold mode) captures
// one take, a change of the capture mode stops what runs; every take goes to the step's result
// handler. While it shows the microphone, it has the session listen again by itself when the
// learner comes back to the app (for instance from allowing the microphone) and when the
// package's model has finished loading. LessonMicDock.qml lays it out. UI thread only.
#include <functional>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/speech/turn/LessonMic.h"

namespace quendal {

class LessonMicDockModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A lesson step makes its microphone dock.")
    Q_PROPERTY(quendal::LessonMic *mic READ mic NOTIFY micChanged FINAL)
    Q_PROPERTY(bool showsMic READ showsMic NOTIFY showsMicChanged FINAL)
    // Whether the package's model is ready; a change to true may resume listening.
    Q_PROPERTY(bool modelsReady READ modelsReady NOTIFY modelsReadyChanged FINAL)
    // The package store (a ModelStore) for the dock's status line; may be null.
    Q_PROPERTY(QObject *modelStore READ modelStoreObject NOTIFY modelsChanged FINAL)
    // What the key shows now; follows the session's check and note.
    Q_PROPERTY(KeyState keyState READ keyState NOTIFY keyStateChanged FINAL)

public:
    enum class KeyState {
        // Capitalised: QML reads enum values only so (LessonMicDockModel.Paused).
        Idle,          // waiting for a tap
        Listening,     // the microphone is open, nothing said yet
        HearingSpeech, // the learner's voice has begun
        Judging,       // the take is being assessed
        Paused,        // a tap paused listening; the next one listens again
    };
    Q_ENUM(KeyState)

    // What the key listens for: the step's current word and the article expected before it.
    struct Target {
        QString word;
        std::optional<Article> article;
    };
    using TargetOf = std::function<Target()>;

    // Follows the application's state (active: the scene came back).
    explicit LessonMicDockModel(QObject *parent = nullptr);

    LessonMic *mic() const { return m_mic; }
    void setMic(LessonMic *mic);
    bool showsMic() const { return m_showsMic; }
    void setShowsMic(bool shows);
    bool modelsReady() const { return m_modelsReady; }
    KeyState keyState() const { return m_keyState; }
    void setModelsReady(bool ready);
    // The package the session listens with; its store's state is followed for readiness.
    void setModels(const LessonModels &models);
    // Read at every gesture; an empty word: the key does nothing.
    void setTarget(TargetOf target, LessonMic::OnResult onResult);

    // The key tapped in hands-free mode: pauses a listen, else listens now.
    Q_INVOKABLE void listen();
    // The key pressed and released in hold mode.
    Q_INVOKABLE void press();
    Q_INVOKABLE void release();
    // The capture mode changed: what runs stops.
    Q_INVOKABLE void modeChange();
    // The application became active again.
    void sceneBecameActive();

signals:
    void micChanged();
    void showsMicChanged();
    void modelsReadyChanged();
    void modelsChanged();
    void keyStateChanged();

private:
    QObject *modelStoreObject() const;
    // The current target, when the key may act on it.
    std::optional<Target> target() const;
    void resume();
    void followKey();

    QPointer<LessonMic> m_mic;
    LessonModels m_models;
    QMetaObject::Connection m_storeConnection;
    QList<QMetaObject::Connection> m_micConnections;
    KeyState m_keyState = KeyState::Idle;
    TargetOf m_target;
    LessonMic::OnResult m_onResult;
    bool m_showsMic = true;
    bool m_modelsReady = false;
};

} // namespace quendal
