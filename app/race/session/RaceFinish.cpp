/*
 * Ends a round for the local racer along two paths that meet in celebrate. Practice stores its
 * ghost times and celebrates after a delay with the local place; online, finish plays a sound and
 * results brings the server's place. The m_celebrated flag lets the celebration run once.
 */
#include "app/race/session/RaceFinish.h"

#include <utility>

#include "app/foundation/log/Log.h"
#include "core/race/RaceRoundTimes.h"
#include "core/race/RaceTime.h"

namespace quendal {

namespace Times = RaceRoundTimes;

RaceFinish::RaceFinish(const RaceRacers &racers, bool practice, std::string ghostKey, RaceGhostTimes ghosts,
                       std::shared_ptr<RaceSceneTarget> scene, RaceRoundTasks &tasks, Hooks hooks, QObject *parent)
    : QObject(parent),
      m_racers(racers),
      m_practice(practice),
      m_ghostKey(std::move(ghostKey)),
      m_ghosts(ghosts),
      m_scene(std::move(scene)),
      m_tasks(tasks),
      m_hooks(std::move(hooks))
{
}

// Falls back to 1 when the engine gives no place.
int RaceFinish::localPlace() const { return m_racers.engine().place(m_racers.selfID()).value_or(1); }

void RaceFinish::finish()
{
    const RaceEngine &engine = m_racers.engine();
    const int place = localPlace();
    const RaceEngine::Racer &me = engine.me();
    Log::info(Log::Area::race, QStringLiteral("finished (local place %1) in %2, mistakes %3")
                                   .arg(place)
                                   .arg(QString::fromStdString(raceTime(me.finishTime.value_or(0.0))))
                                   .arg(me.mistakes));
    // One past the last station: with 10 stations the car moves to 11.
    m_scene->move(m_racers.selfID(), engine.stationCount() + 1);
    m_scene->highlight(std::nullopt);
    if (m_practice) {
        m_ghosts.store(m_ghostKey, engine.stationTimes());
        m_tasks.after(Times::kCelebrationDelay, [this, place] { celebrate(place); });
    } else {
        // Online the place is the server's: the celebration waits for the results.
        m_hooks.play(RaceSoundEffect::finish);
    }
}

void RaceFinish::celebrate(int place)
{
    if (m_celebrated)
        return;
    // Set before the effects, so a repeated call from a handler or hook returns at once.
    setCelebrated(true);
    if (place >= 1 && place <= 3) {
        m_scene->confetti();
        m_hooks.play(place == 1 ? RaceSoundEffect::fanfare : RaceSoundEffect::fanfareShort);
        // Fourth place or lower gets the plain sound in practice; online, finish has already
        // played it.
        m_hooks.haptic(true);
    } else if (m_practice) {
        m_hooks.play(RaceSoundEffect::finish);
    }
}

void RaceFinish::results(std::optional<int> ownPlace)
{
    setResultsFinal(true);
    const int place = ownPlace.value_or(localPlace());
    Log::info(Log::Area::race, QStringLiteral("results from server – my place %1").arg(place));
    // Results can arrive while this racer is still driving; they become final without a
    // celebration.
    if (m_racers.engine().isFinished())
        celebrate(place);
}

void RaceFinish::setCelebrated(bool value)
{
    if (m_celebrated == value)
        return;
    m_celebrated = value;
    emit celebratedChanged();
}

void RaceFinish::setResultsFinal(bool value)
{
    if (m_resultsFinal == value)
        return;
    m_resultsFinal = value;
    emit resultsFinalChanged();
}

} // namespace quendal
