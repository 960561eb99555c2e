/*
 * Drives the practice rivals and the ghost from station to station on timed waits. rivalStation()
 * moves a racer and waits, the wait may end in a mistake or a cross, and rivalPass() advances the
 * engine and calls rivalStation() for the next index until the finish. Engine changes, the clock
 * and the reports of passes, horns and finishes go through the hooks. The racers, tasks and random
 * generator are held by reference and must outlive this.
 */
#include "app/race/session/RacePracticeRivals.h"

#include <utility>

#include "core/race/RaceRivalDrive.h"

namespace quendal {

namespace Drive = RaceRivalDrive;

RacePracticeRivals::RacePracticeRivals(const RaceRacers &racers, int stationCount,
                                       std::shared_ptr<RaceSceneTarget> scene, RaceRoundTasks &tasks,
                                       SeededGenerator &random, Hooks hooks)
    : m_racers(racers),
      m_stationCount(stationCount),
      m_scene(std::move(scene)),
      m_tasks(tasks),
      m_random(random),
      m_hooks(std::move(hooks))
{
}

void RacePracticeRivals::driveRival(const RaceRacerMeta &rival)
{
    // A race without stations goes straight past the finish, the line after its no stations
    // (the engine counts at least one, so its count cannot say where that is).
    rivalStation(m_tasks.add(), rival, 0);
}

void RacePracticeRivals::showMarks(const std::string &id)
{
    const auto racer = m_racers.engine().racer(id);
    m_scene->setMarks(id, racer ? racer->mistakes : 0);
}

// The index counts from 0 and the track from 1: with 3 stations a rival moves to 1, 2 and 3, and
// index 3 then moves it to 4, past the finish.
void RacePracticeRivals::rivalStation(const Task &task, const RaceRacerMeta &rival, int index)
{
    if (index >= m_stationCount) {
        m_scene->move(rival.id, m_stationCount + 1);
        m_hooks.finished();
        return;
    }
    m_scene->move(rival.id, index + 1);
    const std::vector<double> &ghostTimes = m_racers.ghostTimes();
    // The stored times are used only if there is one for each station, which also keeps the index
    // below in range. Otherwise the ghost gets a random wait like a rival.
    const bool ghost = rival.isGhost && static_cast<int>(ghostTimes.size()) == m_stationCount;
    const double seconds = ghost ? Drive::ghostWait(ghostTimes[static_cast<std::size_t>(index)], m_hooks.raceClock())
                                 : Drive::stationSeconds(m_random);
    // The rival is captured by value because the wait ends long after this call has returned.
    m_tasks.wait(task, seconds, [this, task, rival, index] {
        if (rival.isGhost) {
            rivalPass(task, rival, index);
            return;
        }
        switch (Drive::slip(m_random)) {
        case Drive::Slip::cross:
            // A cross is entered as two mistakes, only the first flagged as a cross, before the
            // marks are read back.
            m_hooks.changeEngine([&rival](RaceEngine &e) {
                e.remoteMistake(rival.id, true);
                e.remoteMistake(rival.id, false);
            });
            showMarks(rival.id);
            m_scene->cross(rival.id);
            m_tasks.wait(task, Drive::kCrossStop, [this, task, rival, index] { rivalPass(task, rival, index); });
            // The pass comes after the stop; falling through would pass the station twice.
            return;
        case Drive::Slip::mistake:
            m_hooks.changeEngine([&rival](RaceEngine &e) { e.remoteMistake(rival.id, false); });
            showMarks(rival.id);
            break;
        case Drive::Slip::none:
            break;
        }
        rivalPass(task, rival, index);
    });
}

void RacePracticeRivals::rivalPass(const Task &task, const RaceRacerMeta &rival, int index)
{
    const double clock = m_hooks.raceClock();
    // The engine advances before passed() is called, so the hook sees the new standings.
    m_hooks.changeEngine([&rival, clock](RaceEngine &e) { e.remoteAdvance(rival.id, clock); });
    m_hooks.passed();
    if (!rival.isGhost) {
        const Drive::Reaction reaction = Drive::reaction(m_random);
        if (reaction.emoji)
            m_scene->emoji(rival.id, *reaction.emoji);
        if (reaction.horn)
            m_hooks.honked(rival.id);
    }
    rivalStation(task, rival, index + 1);
}

} // namespace quendal
