#pragma once
// The road's side of the microphone: the permission to record, the recorder started or emptied
// before each gate, and the level meter of the chunks the gate's turn hears.
#include <functional>
#include <memory>

#include <QObject>

#include "app/speech/turn/LessonTask.h"

namespace quendal {

class AudioInput;
class AudioRecorder;

class RoadMicrophone : public QObject {
    Q_OBJECT

public:
    // `recorder` records from `input` (the gate's turn owns it).
    RoadMicrophone(std::shared_ptr<AudioInput> input, AudioRecorder &recorder, QObject *parent = nullptr);

    // The meter, 0 … 1, smoothed.
    double level() const { return m_level; }
    // The app may not record.
    bool denied() const { return m_denied; }
    bool recording() const;

    // Whether the app may record, asked once while undetermined; `done` not when `task` ended meanwhile.
    void ensurePermission(const std::shared_ptr<LessonTask> &task, std::function<void(bool granted)> done);
    // The recorder running with no samples and no chunk callback: started when stopped, emptied
    // when it runs, or started afresh with `restart`. A recorder that did not start is logged and
    // `done` runs all the same.
    void ensureRecording(bool restart, std::function<void()> done);
    // The level of a chunk the turn heard, in dBFS.
    void hear(double levelDBFS);
    // Listening ended: no chunk callback, the meter at rest.
    void quiet();
    // The recorder stopped (the audio session let go with `deactivateSession`) and the meter at 0.
    void stop(bool deactivateSession);

signals:
    void levelChanged();
    void deniedChanged();

private:
    void setLevel(double level);
    void setDenied(bool denied);

    std::shared_ptr<AudioInput> m_input;
    AudioRecorder &m_recorder;
    double m_level = 0;
    double m_smoothedLevel = 0;
    bool m_denied = false;
};

} // namespace quendal
