/*
 * Brings a gate from its announcement to the point where a take can begin. present gets the
 * recorder running, then waits or plays the reference, and ends in arm; rearm goes to arm without
 * announcement or voice, and replay silences what plays before it calls present. The game's phase
 * is the shared guard: after a delay the gate is armed just if it is still announcing.
 */
#include "app/road/session/RoadGatePresenter.h"

#include "app/audio/AudioRecorder.h"
#include "app/audio/ReferenceLibrary.h"
#include "app/audio/voice/ReferenceSpeaker.h"
#include "app/foundation/time/Clock.h"
#include "app/road/model/RoadGame.h"
#include "app/road/scene/GameSounds.h"
#include "app/road/session/RoadAmbience.h"
#include "app/road/session/RoadDrill.h"
#include "app/road/session/RoadFlows.h"
#include "app/road/session/RoadListening.h"
#include "app/road/session/RoadMicrophone.h"
#include "app/road/session/RoadReferencePlayer.h"
#include "app/speech/turn/SpeakingTurn.h"
#include "app/speech/turn/WordVoice.h"
#include "core/road/RoadSessionLines.h"
#include "core/road/RoadSessionRules.h"

namespace quendal {

namespace Rules = RoadSessionRules;

RoadGatePresenter::RoadGatePresenter(RoadGame &game, SpeakingTurn &turn, RoadMicrophone &mic, RoadFlows &flows,
                                     RoadAmbience &ambience, GameSounds &sounds, RoadReferencePlayer &player,
                                     ReferenceSpeaker &speaker, RoadDrill &drill, RoadListening &listening,
                                     const LessonModels &models, std::shared_ptr<const Clock> clock, RoadLog log,
                                     Road road)
    : m_game(game), m_turn(turn), m_mic(mic), m_flows(flows), m_ambience(ambience), m_sounds(sounds),
      m_player(player), m_speaker(speaker), m_drill(drill), m_listening(listening), m_models(models),
      m_clock(std::move(clock)), m_log(log), m_road(std::move(road))
{
}

void RoadGatePresenter::present(const Task &task, Step done)
{
    // The whole word again: whatever drill take was armed is over.
    m_drill.end();
    m_game.announce();
    m_ambience.duck(Rules::kAnnounceAmbience);
    m_mic.ensureRecording(false, [this, task, done = std::move(done)] {
        if (task->isCancelled())
            return;
        // replay empties the recorder's chunk handler, so the turn has to be connected again
        // before the gate is armed.
        m_turn.hearRecorder();
        const RoadGateMode mode = m_game.currentMode();
        if (mode != RoadGateMode::repeatAfter) {
            // The phase is read again after the delay because it may have moved on meanwhile. done
            // runs in either case, so a caller waiting for it is not left hanging unless the flow
            // is cancelled.
            m_flows.wait(task, Rules::kRecallArmDelay, [this, mode, done] {
                if (m_game.phase() == RoadPhase::announcing) {
                    arm(m_road.autoListen());
                    RoadLog::line(RoadSessionLines::armedFor(mode, m_log.quoted(m_game.expectedAnswer())));
                }
                if (done)
                    done();
            });
            return;
        }
        m_player.play(task, m_road.word(), [this, task, done](double endedAt) {
            if (task->isCancelled())
                return;
            if (m_game.phase() == RoadPhase::announcing) {
                arm(m_road.autoListen());
                // endedAt is in seconds on the monotonic clock: an end at 12.30 and arming at
                // 12.35 log 50 ms.
                RoadLog::line(RoadSessionLines::armedAfterReference((m_clock->monotonicSeconds() - endedAt) * 1000.0));
            }
            if (done)
                done();
        });
    });
}

void RoadGatePresenter::arm(bool listen)
{
    m_ambience.duck(Rules::kArmAmbience);
    // Whatever the turn still heard belongs to the take before.
    m_turn.stop();
    // The game enters its listening state before the turn is set to listen, so a take finds the
    // phase already changed.
    if (listen) {
        m_game.listen();
        m_sounds.play(GameSoundEffect::of(GameSoundEffect::Kind::turn));
        m_listening.listen();
    } else {
        // RoadListening accepts a press in the armed phase alone, so without this the hold button
        // would do nothing.
        m_game.setPhase(RoadPhase::armed);
        m_turn.waitForPress();
    }
}

void RoadGatePresenter::rearm(const Task &task, bool listen)
{
    m_mic.ensureRecording(false, [this, task, listen] {
        if (task->isCancelled())
            return;
        m_turn.hearRecorder();
        arm(listen);
    });
}

void RoadGatePresenter::replay(const Task &task)
{
    // The handler goes first, so no further chunks reach the take in progress while the voices are
    // being stopped.
    m_turn.recorder().setOnChunk({});
    if (m_models.references)
        WordVoice::silence(*m_models.references);
    m_speaker.stop();
    // Set before present, so the gate is already revealed when it is announced again.
    if (m_game.currentMode() != RoadGateMode::repeatAfter)
        m_game.setRevealed(true);
    present(task, {});
}

} // namespace quendal
