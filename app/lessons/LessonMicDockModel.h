#pragma once
// The lesson microphone dock's own behaviour: while it shows the microphone, it has the session
// listen again by itself when the learner comes back to the app (for instance from allowing the
// microphone) and when the package's model has finished loading. The dock's view wires the key
// and mode chip to the session. UI thread only.
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "app/lessons/LessonMic.h"

namespace quendal {

class LessonMicDockModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quendal::LessonMic *mic READ mic WRITE setMic NOTIFY micChanged)
    Q_PROPERTY(bool showsMic READ showsMic WRITE setShowsMic NOTIFY showsMicChanged)
    // Whether the package's model is ready; a change to true may resume listening.
    Q_PROPERTY(bool modelsReady READ modelsReady WRITE setModelsReady NOTIFY modelsReadyChanged)

public:
    // Follows the application's state (active: the scene came back) unless told otherwise.
    explicit LessonMicDockModel(QObject *parent = nullptr);

    LessonMic *mic() const { return m_mic; }
    void setMic(LessonMic *mic);
    bool showsMic() const { return m_showsMic; }
    void setShowsMic(bool shows);
    bool modelsReady() const { return m_modelsReady; }
    void setModelsReady(bool ready);
    // The package the session listens with.
    void setModels(const LessonModels &models) { m_models = models; }

    // The application became active again.
    void sceneBecameActive();

signals:
    void micChanged();
    void showsMicChanged();
    void modelsReadyChanged();

private:
    void resume();

    QPointer<LessonMic> m_mic;
    LessonModels m_models;
    bool m_showsMic = true;
    bool m_modelsReady = false;
};

} // namespace quendal
