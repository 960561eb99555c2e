/*
 * Translates between the dock's key and a LessonMic session. Gestures read the step's target
 * afresh and pass it on with the current models and result handler; in the other direction,
 * signals from the session and its check are reduced to one key state. Two events, the application
 * becoming active and the model store becoming ready, lead to resume(), which leaves it to the
 * session to decide whether anything needs restarting.
 */
#include "app/speech/turn/LessonMicDockModel.h"

#include <utility>

#include <QGuiApplication>

#include "app/package/ModelStore.h"

namespace quendal {

LessonMicDockModel::LessonMicDockModel(QObject *parent) : QObject(parent)
{
    // Without a QGuiApplication the cast gives null and no connection is made; sceneBecameActive()
    // can still be called directly.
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
    // The old session's signals are cut first, so it can no longer drive the key.
    for (const QMetaObject::Connection &connection : std::as_const(m_micConnections))
        disconnect(connection);
    m_micConnections.clear();
    m_mic = mic;
    if (mic) {
        m_micConnections << connect(&mic->check(), &SpeakCheck::stateChanged, this, &LessonMicDockModel::followKey)
                         << connect(&mic->check(), &SpeakCheck::hearingChanged, this, &LessonMicDockModel::followKey)
                         << connect(mic, &LessonMic::noteChanged, this, &LessonMicDockModel::followKey);
    }
    emit micChanged();
    followKey();
}

void LessonMicDockModel::followKey()
{
    // The check's state comes before the note: while it listens or assesses, a leftover paused
    // note has no effect. Paused is recognised by the note's exact text, so tap() and this test
    // must both use pausedNote().
    KeyState state = KeyState::Idle;
    if (m_mic) {
        const SpeakCheck &check = m_mic->check();
        if (check.state() == SpeakCheckState::listening)
            state = check.hearing() ? KeyState::HearingSpeech : KeyState::Listening;
        else if (check.state() == SpeakCheckState::assessing)
            state = KeyState::Judging;
        else if (m_mic->note() == LessonMic::pausedNote())
            state = KeyState::Paused;
    }
    if (m_keyState == state)
        return;
    m_keyState = state;
    emit keyStateChanged();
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

void LessonMicDockModel::setModels(const LessonModels &models)
{
    // The previous store must not change the readiness of the new package.
    disconnect(m_storeConnection);
    m_models = models;
    if (ModelStore *store = models.store) {
        // The raw store pointer is good here because the store is the signal's sender: the
        // connection ends when it is destroyed.
        const auto follow = [this, store] { setModelsReady(store->state().is(ModelStoreState::Case::ready)); };
        m_storeConnection = connect(store, &ModelStore::stateChanged, this, follow);
        m_modelsReady = store->state().is(ModelStoreState::Case::ready);
    }
    emit modelsChanged();
}

QObject *LessonMicDockModel::modelStoreObject() const { return m_models.store; }

void LessonMicDockModel::setTarget(TargetOf target, LessonMic::OnResult onResult)
{
    m_target = std::move(target);
    m_onResult = std::move(onResult);
}

std::optional<LessonMicDockModel::Target> LessonMicDockModel::target() const
{
    // Callers rely on this test before they dereference m_mic and before the session dereferences
    // models.speech.
    if (!m_mic || !m_showsMic || !m_models.speech || !m_target)
        return std::nullopt;
    Target target = m_target();
    if (target.word.isEmpty())
        return std::nullopt;
    return target;
}

void LessonMicDockModel::listen()
{
    if (const auto t = target())
        m_mic->tap(t->word, t->article, m_models, m_onResult);
}

void LessonMicDockModel::press()
{
    // The target only permits the press here. The word to be judged is read at release, so it may
    // have changed during the hold.
    if (target())
        m_mic->press(m_models);
}

void LessonMicDockModel::release()
{
    // A press always ends in a release; one that began while the key showed ends here too.
    if (!m_mic || !m_models.speech || !m_target)
        return;
    // If the word has become empty during the hold, the check is stopped instead, so the recording
    // does not run on without a request.
    const Target t = m_target();
    if (!t.word.isEmpty())
        m_mic->release(t.word, t.article, m_models, m_onResult);
    else
        m_mic->check().stop();
}

void LessonMicDockModel::modeChange()
{
    if (m_mic)
        m_mic->modeChanged();
}

void LessonMicDockModel::sceneBecameActive() { resume(); }

void LessonMicDockModel::resume()
{
    if (m_showsMic && m_mic && m_models.speech)
        m_mic->resumeIfResolved(m_models);
}

} // namespace quendal
