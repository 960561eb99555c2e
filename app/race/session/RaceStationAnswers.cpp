/*
 * Turns taps and engine verdicts at the own station into feedback and, once the station is
 * decided, into a timed chain that ends in the passed hook. A tap runs from pick to settle; a
 * right or failed verdict leads on to resolve, while a second try only gives feedback and leaves
 * the station open. The steps after resolve hand on one task: the resolution is voiced, the engine
 * proceeds, and a penalty is counted down if the engine entered one. The engine is read through
 * m_racers but changed only through the changeEngine hook.
 */
#include "app/race/session/RaceStationAnswers.h"

#include <utility>

#include "app/foundation/log/Log.h"
#include "app/foundation/text/Utf8.h"
#include "core/race/RaceEngineText.h"
#include "core/race/RaceRequests.h"
#include "core/race/RaceRoundTimes.h"

namespace quendal {

namespace Times = RaceRoundTimes;

namespace {

// Before and after every moment the round meets.
constexpr Instant kDistantPast = Instant::fromReferenceSeconds(-1.0e12);
constexpr Instant kDistantFuture = Instant::fromReferenceSeconds(1.0e12);

} // namespace

RaceStationAnswers::RaceStationAnswers(const RaceRacers &racers, std::shared_ptr<RaceSceneTarget> scene,
                                       std::shared_ptr<RaceAudio> audio, std::shared_ptr<const Clock> clock,
                                       RaceRoundTasks &tasks, RaceStationVoice &voice, Hooks hooks, QObject *parent)
    : QObject(parent),
      m_racers(racers),
      m_scene(std::move(scene)),
      m_audio(std::move(audio)),
      m_clock(std::move(clock)),
      m_tasks(tasks),
      m_voice(voice),
      m_hooks(std::move(hooks)),
      m_tapBlockedUntil(kDistantPast)
{
}

// Lasts until blockTapsFor puts a nearer instant in its place.
void RaceStationAnswers::blockTaps() { setTapBlockedUntil(kDistantFuture); }

void RaceStationAnswers::blockTapsFor(double seconds) { setTapBlockedUntil(m_clock->now().plusSeconds(seconds)); }

void RaceStationAnswers::pick(int option)
{
    const auto station = m_hooks.currentStation();
    // The comparison is strict, so a tap at the very instant the block ends counts.
    if (!station || m_clock->now() < m_tapBlockedUntil)
        return;
    // The hook returns nothing, so the verdict comes out through this captured variable; the hook
    // must therefore run the change before it returns.
    RaceEngine::Answer answer = RaceEngine::Answer::ignored;
    m_hooks.changeEngine([&](RaceEngine &e) { answer = e.pick(option, station->answer); });
    Log::info(Log::Area::race,
              QStringLiteral("answer %1 at station %2 → %3").arg(option).arg(station->number).arg(fromUtf8(raceAnswerName(answer))));
    settle(answer);
}

void RaceStationAnswers::settle(RaceEngine::Answer answer)
{
    const RaceEngine::Racer &me = m_racers.engine().me();
    switch (answer) {
    case RaceEngine::Answer::right:
        resolve(true);
        break;
    case RaceEngine::Answer::secondTry:
        m_hooks.haptic(false);
        m_hooks.play(RaceSoundEffect::wrong);
        showOwnMarks();
        m_hooks.send(RaceRequests::mistake(false, me.mistakes, me.crosses));
        break;
    case RaceEngine::Answer::failed:
        m_hooks.send(RaceRequests::mistake(true, me.mistakes, me.crosses));
        resolve(false);
        break;
    case RaceEngine::Answer::ignored:
        break;
    }
}

void RaceStationAnswers::resolve(bool correct)
{
    // Kept as a copy for the delayed steps, because currentStation follows the own progress.
    const auto station = m_hooks.currentStation();
    if (!station)
        return;
    m_audio->stopListening();
    m_hooks.haptic(correct);
    m_hooks.play(correct ? RaceSoundEffect::right : RaceSoundEffect::wrong);
    showOwnMarks();
    const Task task = m_tasks.add();
    m_tasks.wait(task, Times::kBeforeResolution, [this, task, correct, station] {
        // A word spoken right is not voiced again; a short pause takes the place of the
        // resolution.
        if (correct && station->kind == RaceStationKind::speak) {
            m_tasks.wait(task, Times::kSpokenRightPause, [this, task, correct] { afterResolution(task, correct); });
            return;
        }
        m_voice.voiceResolution(*station, task, [this, task, correct] {
            if (!task->isCancelled())
                afterResolution(task, correct);
        });
    });
}

void RaceStationAnswers::afterResolution(const Task &task, bool correct)
{
    // Has to come before the phase check, which reads the state that proceed leaves behind.
    m_hooks.changeEngine([this](RaceEngine &e) { e.proceed(m_hooks.raceClock()); });
    if (m_racers.engine().phase() == RaceEngine::Phase::penalty()) {
        m_scene->cross(m_racers.selfID());
        penaltyTick(task, Times::kPenaltySeconds);
        return;
    }
    if (correct) {
        m_tasks.wait(task, Times::kAfterRight, [this] { m_hooks.passed(); });
        return;
    }
    m_hooks.passed();
}

// Shows the remaining seconds, then calls itself a second later with one less. From 5 it shows 5,
// 4, 3, 2, 1 and reaches 0 after five seconds; only then does the penalty end and the station
// pass.
void RaceStationAnswers::penaltyTick(const Task &task, int remaining)
{
    setPenaltyRemaining(remaining);
    if (remaining == 0) {
        m_hooks.changeEngine([this](RaceEngine &e) { e.endPenalty(m_hooks.raceClock()); });
        m_hooks.passed();
        return;
    }
    m_tasks.wait(task, 1.0, [this, task, remaining] { penaltyTick(task, remaining - 1); });
}

void RaceStationAnswers::showOwnMarks() { m_scene->setMarks(m_racers.selfID(), m_racers.engine().me().mistakes); }

void RaceStationAnswers::setPenaltyRemaining(int value)
{
    if (m_penaltyRemaining == value)
        return;
    m_penaltyRemaining = value;
    emit penaltyRemainingChanged();
}

void RaceStationAnswers::setTapBlockedUntil(Instant value)
{
    if (m_tapBlockedUntil == value)
        return;
    m_tapBlockedUntil = value;
    emit tapBlockedUntilChanged();
}

} // namespace quendal
