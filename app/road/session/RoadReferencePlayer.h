#pragma once
// The reference a gate plays, at the learner's playback rate: the word's clip or speaker
// recording, else its rendered system voice, else the system voice speaking it; and one syllable
// cut from the reference for the drill. Each waits in its flow until the sound ends, at most
// the reference's cap.
#include <cstddef>
#include <functional>
#include <memory>

#include <QObject>
#include <QString>

#include "app/road/session/RoadFlows.h"
#include "app/speech/turn/LessonModels.h"
#include "core/visuals/SoundVisuals.h"

namespace quendal {

class Clock;
class ReferenceSpeaker;
class RoadReferences;

class RoadReferencePlayer : public QObject {
    Q_OBJECT

public:
    using Task = RoadFlows::Task;
    // Monotonic seconds when the reference ended.
    using Played = std::function<void(double endedAt)>;

    // `models` are the session's, read at every call: the play screen attaches them after the
    // session is made.
    RoadReferencePlayer(const LessonModels &models, ReferenceSpeaker &speaker, RoadReferences &references,
                        RoadFlows &flows, std::shared_ptr<const Clock> clock, QObject *parent = nullptr);

    float rate() const { return m_rate; }
    void setRate(float rate) { m_rate = rate; }

    // Plays the reference of `word` in the flow `task`; `done` once it ended (not when the flow
    // was cancelled while the system voice was rendered).
    void play(const Task &task, const QString &word, Played done);
    // Plays the phones `range` of `word`, cut from its reference by the reference's own phone
    // times, which must count `phoneCount`; the whole word when the syllable cannot be cut or
    // played. A flow cancelled while the reference was prepared ends there, silent.
    void playSyllable(const Task &task, const QString &word, IndexRange range, std::size_t phoneCount,
                      std::function<void()> played);

private:
    void speak(const Task &task, const QString &word, Played done);
    void waitForEnd(const Task &task, bool systemVoice, double deadline, Played done);
    ReferenceLibrary *library() const { return m_models.references; }
    double monotonicSeconds() const;

    const LessonModels &m_models;
    ReferenceSpeaker &m_speaker;
    RoadReferences &m_references;
    RoadFlows &m_flows;
    std::shared_ptr<const Clock> m_clock;
    float m_rate = 1.0f;
};

} // namespace quendal
