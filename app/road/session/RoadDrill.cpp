/*
 * Runs a drill round as a chain of callbacks: play the syllable, wait, get the microphone
 * recording, arm the take, then act on the judge's verdict. The same task is handed from step to
 * step, and the callbacks that arm a take stop once it is cancelled. A verdict either starts
 * another round or presents the whole word again, both within that task.
 */
#include "app/road/session/RoadDrill.h"

#include <QPointer>

#include "app/road/model/RoadGame.h"
#include "app/road/scene/GameSounds.h"
#include "app/road/session/RoadFlows.h"
#include "app/road/session/RoadMicrophone.h"
#include "app/road/session/RoadReferencePlayer.h"
#include "app/speech/turn/SpeakingTurn.h"
#include "core/road/RoadSessionRules.h"

namespace quendal {

namespace Rules = RoadSessionRules;

namespace {

GameSoundEffect effect(GameSoundEffect::Kind kind) { return GameSoundEffect::of(kind); }

} // namespace

RoadDrill::RoadDrill(RoadGame &game, SpeakingTurn &turn, RoadMicrophone &mic, RoadReferencePlayer &player,
                     RoadFlows &flows, GameSounds &sounds, std::unique_ptr<RoadDrillJudge> judge, Road road,
                     QObject *parent)
    : QObject(parent), m_game(game), m_turn(turn), m_mic(mic), m_player(player), m_flows(flows), m_sounds(sounds),
      m_judge(std::move(judge)), m_road(std::move(road))
{
}

void RoadDrill::setActive(bool active)
{
    // Emits only on a real change, so ending a drill that is not armed is silent.
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
}

void RoadDrill::start(const Task &task, IndexRange range)
{
    // Comes before playback, since the callback below goes on only if the game is still in the
    // drill phase.
    m_game.startDrill(range);
    const std::function<void()> afterSyllable = [this, task] {
        // The syllable takes time to play; meanwhile the flow may have been cancelled or the game
        // moved to another phase.
        if (task->isCancelled() || m_game.phase() != RoadPhase::drill)
            return;
        m_flows.wait(task, Rules::kDrillArmDelay, [this, task] { arm(task); });
    };
    m_player.playSyllable(task, m_road.word(), range, m_game.lastPhones().size(), afterSyllable);
}

void RoadDrill::arm(const Task &task)
{
    const std::function<void()> armed = [this, task] {
        if (task->isCancelled())
            return;
        m_turn.hearRecorder();
        // Set before listening starts, so the take is already marked as a drill when the road is
        // armed.
        setActive(true);
        m_road.listen(); // a drill take is always heard hands-free
    };
    // With the recorder already running the take is armed at once, inside this call; otherwise it
    // waits for the microphone's callback.
    if (m_mic.recording())
        armed();
    else
        m_mic.ensureRecording(false, armed);
}

void RoadDrill::judge(const Task &task, std::vector<float> samples)
{
    // The verdict may come after this object is gone; the guarded pointer then reads null and the
    // verdict is dropped.
    QPointer<RoadDrill> self(this);
    m_judge->judge(task, m_road.word(), std::move(samples),
                   [self, task](RoadDrillJudge::Verdict verdict, IndexRange range) {
                       if (self)
                           self->judged(task, verdict, range);
                   });
}

void RoadDrill::judged(const Task &task, RoadDrillJudge::Verdict verdict, IndexRange range)
{
    switch (verdict) {
    case RoadDrillJudge::Verdict::unjudged:
        // Without a judgement there is no sound and no pause: the whole word returns at once.
        m_road.presentGate(task);
        return;
    case RoadDrillJudge::Verdict::passed:
        m_sounds.play(effect(GameSoundEffect::Kind::open));
        m_road.haptic(Haptics::Notification::success);
        m_flows.wait(task, Rules::kDrillPassedPause, [this, task] { m_road.presentGate(task); });
        return;
    case RoadDrillJudge::Verdict::exhausted:
        m_flows.wait(task, Rules::kDrillBackPause, [this, task] { m_road.presentGate(task); });
        return;
    case RoadDrillJudge::Verdict::again:
        m_sounds.play(effect(GameSoundEffect::Kind::blocked));
        // Uses the range that came with the verdict, which need not be the one just drilled.
        m_flows.wait(task, Rules::kDrillAgainPause, [this, task, range] { start(task, range); });
        return;
    }
}

} // namespace quendal
