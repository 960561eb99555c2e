#pragma once
// A gate put before the learner: announced, then armed — a recall gate after its pause, a gate
// to repeat once its reference has played — for a take heard hands-free or for the hold button;
// armed again for a new take after a note; and shown again, its answer revealed, on hear again.
#include <functional>
#include <memory>

#include <QString>

#include "app/road/session/RoadLog.h"
#include "app/speech/turn/LessonModels.h"
#include "app/speech/turn/LessonTask.h"

namespace quendal {

class Clock;
class GameSounds;
class ReferenceSpeaker;
class RoadAmbience;
class RoadDrill;
class RoadFlows;
class RoadGame;
class RoadListening;
class RoadMicrophone;
class RoadReferencePlayer;
class SpeakingTurn;

class RoadGatePresenter {
public:
    using Task = std::shared_ptr<LessonTask>;
    using Step = std::function<void()>;

    // What the presenter asks of the road around it.
    struct Road {
        // The current gate's word.
        std::function<QString()> word;
        // A presented gate listens hands-free rather than wait for the hold button.
        std::function<bool()> autoListen;
    };

    // `models` are the session's, read at every call: the play screen attaches them after the
    // session is made.
    RoadGatePresenter(RoadGame &game, SpeakingTurn &turn, RoadMicrophone &mic, RoadFlows &flows,
                      RoadAmbience &ambience, GameSounds &sounds, RoadReferencePlayer &player,
                      ReferenceSpeaker &speaker, RoadDrill &drill, RoadListening &listening,
                      const LessonModels &models, std::shared_ptr<const Clock> clock, RoadLog log, Road road);
    RoadGatePresenter(const RoadGatePresenter &) = delete;
    RoadGatePresenter &operator=(const RoadGatePresenter &) = delete;

    // The current gate announced, its reference played and armed, in the flow `task`; `done`
    // once it is armed (or was not, the phase having moved on).
    void present(const Task &task, Step done);
    // Arms the gate: the turn listens hands-free, or waits for the hold button.
    void arm(bool listen);
    // Arming for a new take after a note: the recorder emptied (started when stopped), its chunks
    // taken again, armed unless `task` was cancelled meanwhile.
    void rearm(const Task &task, bool listen);
    // Whatever plays stops, the answer is revealed on a gate that asks for it, and the gate is
    // presented again.
    void replay(const Task &task);

private:
    RoadGame &m_game;
    SpeakingTurn &m_turn;
    RoadMicrophone &m_mic;
    RoadFlows &m_flows;
    RoadAmbience &m_ambience;
    GameSounds &m_sounds;
    RoadReferencePlayer &m_player;
    ReferenceSpeaker &m_speaker;
    RoadDrill &m_drill;
    RoadListening &m_listening;
    const LessonModels &m_models;
    std::shared_ptr<const Clock> m_clock;
    RoadLog m_log;
    Road m_road;
};

} // namespace quendal
