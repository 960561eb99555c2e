/*
 * Moves the car from gate to gate as a chain of callbacks on one flow. start and driveOn set the
 * drive up in the game, then drive reads its target and duration back, waits out what is left and
 * lets the game arrive. The phase after arrival decides between finishing the road and presenting
 * the gate. resume enters the same chain at the point that fits the phase the road was paused in.
 */
#include "app/road/session/RoadDrive.h"

#include <cmath>

#include <QString>

#include "app/audio/ReferenceLibrary.h"
#include "app/foundation/time/Clock.h"
#include "app/road/scene/GameSounds.h"
#include "app/road/session/RoadAmbience.h"
#include "app/road/session/RoadFlows.h"
#include "app/road/session/RoadGatePresenter.h"
#include "app/road/session/RoadLog.h"
#include "app/road/session/RoadMicrophone.h"
#include "app/road/session/RoadReferencePlayer.h"
#include "app/road/session/RoadReferences.h"
#include "core/road/RoadSessionLines.h"
#include "core/road/RoadSessionRules.h"
#include "core/road/Zone.h"

namespace quendal {

namespace Rules = RoadSessionRules;

RoadDrive::RoadDrive(RoadGame &game, RoadMicrophone &mic, RoadReferences &references,
                     const RoadReferencePlayer &player, GameSounds &sounds, RoadAmbience &ambience, RoadFlows &flows,
                     RoadGatePresenter &gate, const LessonModels &models, std::shared_ptr<const Clock> clock,
                     std::function<void()> finish)
    : m_game(game), m_mic(mic), m_references(references), m_player(player), m_sounds(sounds), m_ambience(ambience),
      m_flows(flows), m_gate(gate), m_models(models), m_clock(std::move(clock)), m_finish(std::move(finish))
{
}

// The library may be absent, and it is written to just when it still manages the session, so a
// repeated call changes nothing.
void RoadDrive::takeOverSessionFromLibrary()
{
    ReferenceLibrary *library = m_models.references;
    if (library && library->managesSession())
        library->setManagesSession(false);
}

void RoadDrive::start(const Task &task, Step done)
{
    takeOverSessionFromLibrary();
    const auto &words = m_game.level().words;
    if (!words.empty())
        m_references.prefetchVoice(QString::fromStdString(words.front()));
    if (m_sounds.enabled() || m_sounds.ambienceEnabled())
        m_sounds.startEngine();
    // What follows runs once the microphone calls back. The flow may have been cancelled by then,
    // so the game is not started before that check.
    m_mic.ensureRecording(true, [this, task, done = std::move(done)] {
        if (task->isCancelled())
            return;
        m_game.start(m_clock->now());
        m_ambience.start();
        const RoadGame::Level &level = m_game.level();
        RoadLog::line(RoadSessionLines::start(level.id, rawValue(roadZone(level)), level.words.size(),
                                              level.assessable, m_player.rate()));
        drive(task, done);
    });
}

void RoadDrive::drive(const Task &task, Step done)
{
    // The target is rounded to the nearest index, so 2.6 becomes 3. A target equal to the word
    // count has no word to fetch, and the bounds check skips it.
    const long target = std::lround(m_game.driveTo());
    const auto &words = m_game.level().words;
    if (target >= 0 && std::size_t(target) < words.size())
        m_references.prefetchVoice(QString::fromStdString(words[std::size_t(target)]));
    // Taken before the recorder is asked for, so the time it needs can be subtracted in the
    // callback.
    const double startedAt = m_clock->monotonicSeconds();
    m_mic.ensureRecording(false, [this, task, startedAt, done = std::move(done)] {
        // The game must arrive first, because its phase afterwards tells the finish from another
        // gate. At the finish done runs here; otherwise it is passed on to the gate.
        const Step arrive = [this, task, done] {
            m_game.arrive(m_clock->now());
            if (m_game.phase() == RoadPhase::finished) {
                m_finish();
                if (done)
                    done();
                return;
            }
            m_gate.present(task, done);
        };
        // The recorder's start counts towards the drive.
        const double remaining = m_game.currentDriveDuration() - (m_clock->monotonicSeconds() - startedAt);
        // A 3 s drive with 0.4 s spent on the recorder waits 2.6 s more. At zero or below the car
        // arrives at once, and that path checks for cancellation itself because it bypasses wait.
        if (remaining > 0)
            m_flows.wait(task, remaining, arrive);
        else if (!task->isCancelled())
            arrive();
    });
}

void RoadDrive::driveOn(const Task &task, Step done)
{
    // From gate 2 this sets up the drive to gate 3. It must come before drive, which takes its
    // target and duration from the game.
    m_game.beginDrive(m_clock->now(), std::nullopt, m_game.index(), m_game.index() + 1);
    m_ambience.start();
    drive(task, std::move(done));
}

void RoadDrive::resume(const Task &task, std::optional<RoadPhase> from)
{
    takeOverSessionFromLibrary();
    switch (Rules::resumeStep(from)) {
    case Rules::ResumeStep::resumeDrive:
        m_game.resumeDrive(m_clock->now());
        m_ambience.start();
        drive(task, {});
        return;
    case Rules::ResumeStep::driveOn:
        driveOn(task, {});
        return;
    // No flow step is scheduled here: the decision stays until something else moves the road on.
    case Rules::ResumeStep::showDecision:
        m_game.decide();
        m_ambience.duck(Rules::kDecisionAmbience);
        return;
    case Rules::ResumeStep::presentGate:
        m_gate.present(task, {});
        return;
    }
}

} // namespace quendal
