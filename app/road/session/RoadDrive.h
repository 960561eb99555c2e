#pragma once
// The car between the gates: the road's start (the recorder started afresh, the game started,
// its start logged), the drive to each gate with that gate's voice fetched on the way, the
// arrival at the gate or at the finish, and the way on after a pause by the phase it was paused
// in. The recorder's start counts towards the drive.
#include <functional>
#include <memory>
#include <optional>

#include "app/road/model/RoadGame.h"
#include "app/speech/turn/LessonModels.h"
#include "app/speech/turn/LessonTask.h"

namespace quendal {

class Clock;
class GameSounds;
class RoadAmbience;
class RoadFlows;
class RoadGatePresenter;
class RoadMicrophone;
class RoadReferencePlayer;
class RoadReferences;

class RoadDrive {
public:
    using Task = std::shared_ptr<LessonTask>;
    using Step = std::function<void()>;

    // `models` are the session's, read at every call: the play screen attaches them after the
    // session is made. `finish` ends the road once the car has passed the last gate.
    RoadDrive(RoadGame &game, RoadMicrophone &mic, RoadReferences &references, const RoadReferencePlayer &player,
              GameSounds &sounds, RoadAmbience &ambience, RoadFlows &flows, RoadGatePresenter &gate,
              const LessonModels &models, std::shared_ptr<const Clock> clock, std::function<void()> finish);
    RoadDrive(const RoadDrive &) = delete;
    RoadDrive &operator=(const RoadDrive &) = delete;

    // The road from its first gate, in the flow `task`; `done` once the first gate is armed.
    void start(const Task &task, Step done);
    // The drive from the current gate to the next, in the flow `task`.
    void driveOn(const Task &task, Step done);
    // The road goes on after a pause from the phase `from`.
    void resume(const Task &task, std::optional<RoadPhase> from);

private:
    void drive(const Task &task, Step done);
    // The road plays its own sounds: the reference library lets go of the audio session.
    void takeOverSessionFromLibrary();

    RoadGame &m_game;
    RoadMicrophone &m_mic;
    RoadReferences &m_references;
    const RoadReferencePlayer &m_player;
    GameSounds &m_sounds;
    RoadAmbience &m_ambience;
    RoadFlows &m_flows;
    RoadGatePresenter &m_gate;
    const LessonModels &m_models;
    std::shared_ptr<const Clock> m_clock;
    std::function<void()> m_finish;
};

} // namespace quendal
