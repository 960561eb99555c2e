/*
 * Tells the microphone session to resume on two events: the application turning active and the
 * models turning ready. Both go through resume(), which holds the conditions; changing the session
 * or its visibility only announces the change.
 */
#include "app/lessons/LessonMicDockModel.h"

#include <QGuiApplication>

namespace quendal {

LessonMicDockModel::LessonMicDockModel(QObject *parent) : QObject(parent)
{
    // Under a plain QCoreApplication the cast gives null and nothing is connected;
    // sceneBecameActive() can still be called directly.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                sceneBecameActive();
        });
}

void LessonMicDockModel::setMic(LessonMic *mic)
{
    if (m_mic == mic)
        return;
    m_mic = mic;
    emit micChanged();
}

void LessonMicDockModel::setShowsMic(bool shows)
{
    if (m_showsMic == shows)
        return;
    m_showsMic = shows;
    emit showsMicChanged();
}

void LessonMicDockModel::setModelsReady(bool ready)
{
    if (m_modelsReady == ready)
        return;
    m_modelsReady = ready;
    emit modelsReadyChanged();
    if (ready)
        resume();
}

void LessonMicDockModel::sceneBecameActive() { resume(); }

void LessonMicDockModel::resume()
{
    // The QPointer turns null when the session is destroyed, so a late event does nothing.
    if (m_showsMic && m_mic && m_models.speech)
        m_mic->resumeIfResolved(m_models);
}

} // namespace quendal
