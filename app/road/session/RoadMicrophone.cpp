/*
 * Puts the recorder into a known state before a gate listens and turns chunk loudness into a meter
 * value. Permission comes first, then a recorder without samples or chunk callback, then levels
 * fed in chunk by chunk until listening ends. Level and denial each change through one setter, so
 * observers are signalled only on a real change.
 */
#include "app/road/session/RoadMicrophone.h"

#include <QPointer>

#include "app/audio/AudioInput.h"
#include "app/audio/AudioRecorder.h"
#include "app/road/session/RoadLog.h"
#include "core/road/RoadSessionLines.h"
#include "core/road/RoadSessionRules.h"

namespace quendal {

RoadMicrophone::RoadMicrophone(std::shared_ptr<AudioInput> input, AudioRecorder &recorder, QObject *parent)
    : QObject(parent), m_input(std::move(input)), m_recorder(recorder)
{
}

bool RoadMicrophone::recording() const { return m_recorder.state().is(RecorderState::Case::recording); }

void RoadMicrophone::ensurePermission(const std::shared_ptr<LessonTask> &task, std::function<void(bool)> done)
{
    // A settled permission answers before this call returns; only the undetermined case answers
    // later, from the recorder's callback.
    switch (m_input->recordPermission()) {
    case RecordPermission::denied:
        setDenied(true);
        done(false);
        return;
    case RecordPermission::granted:
        done(true);
        return;
    case RecordPermission::undetermined:
        break;
    }
    QPointer<RoadMicrophone> self(this);
    // The task is held weakly, so a pending permission prompt does not keep a finished flow alive;
    // once it is gone, neither the denied flag nor `done` is touched.
    std::weak_ptr<LessonTask> weak = task;
    m_recorder.requestPermission([self, weak, done = std::move(done)](bool granted) {
        if (!self || !weak.lock())
            return;
        self->setDenied(!granted);
        done(granted);
    });
}

void RoadMicrophone::ensureRecording(bool restart, std::function<void()> done)
{
    // Detached before anything else, so the previous turn's callback gets no chunk from the
    // emptied or restarted recorder.
    m_recorder.setOnChunk({});
    if (recording() && !restart) {
        m_recorder.clearSamples();
        done();
        return;
    }
    if (recording())
        m_recorder.stop(false);
    m_recorder.reset();
    QPointer<RoadMicrophone> self(this);
    m_recorder.start([self, done = std::move(done)] {
        if (!self)
            return;
        if (!self->recording())
            RoadLog::line(RoadSessionLines::recorderDidNotStart(self->m_recorder.stateText().toStdString()));
        done();
    });
}

void RoadMicrophone::hear(double levelDBFS)
{
    // Smoothing runs on every chunk, even when the shown level stays put, because the next value
    // builds on this one.
    m_smoothedLevel = RoadSessionRules::smoothedMeter(m_smoothedLevel, levelDBFS);
    if (const auto shown = RoadSessionRules::meterToShow(m_smoothedLevel, m_level))
        setLevel(*shown);
}

void RoadMicrophone::quiet()
{
    m_recorder.setOnChunk({});
    setLevel(0);
    m_smoothedLevel = 0;
}

void RoadMicrophone::stop(bool deactivateSession)
{
    m_recorder.setOnChunk({});
    if (recording())
        m_recorder.stop(deactivateSession);
    setLevel(0);
}

void RoadMicrophone::setLevel(double level)
{
    if (m_level == level)
        return;
    m_level = level;
    emit levelChanged();
}

void RoadMicrophone::setDenied(bool denied)
{
    if (m_denied == denied)
        return;
    m_denied = denied;
    emit deniedChanged();
}

} // namespace quendal
