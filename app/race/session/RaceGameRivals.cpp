// The practice rivals' and the ghost's drive: a wait per station (the ghost's stored times),
// the rivals' seeded mistakes, crosses and reactions, and the finish line.
#include "app/race/session/RaceGame.h"
#include "core/race/RaceRivalDrive.h"

namespace quendal {

namespace Drive = RaceRivalDrive;

void RaceGame::startRivals()
{
    for (const Meta &m : m_metas) {
        if (!m.isSelf)
            driveRival(m);
    }
}

void RaceGame::driveRival(const Meta &rival)
{
    // A race without stations goes straight past the finish, the line after its no stations
    // (the engine counts at least one, so its count cannot say where that is).
    rivalStation(addTask(), rival, 0);
}

void RaceGame::rivalStation(const Task &task, const Meta &rival, int index)
{
    const int stations = static_cast<int>(m_definition.stations.size());
    if (index >= stations) {
        m_s.scene->move(rival.id, stations + 1);
        checkRaceEnd();
        return;
    }
    m_s.scene->move(rival.id, index + 1);
    const bool ghost = rival.isGhost && static_cast<int>(m_ghostTimes.size()) == stations;
    const double seconds = ghost ? Drive::ghostWait(m_ghostTimes[static_cast<std::size_t>(index)], raceClock())
                                 : Drive::stationSeconds(m_s.random);
    wait(task, seconds, [this, task, rival, index] {
        if (rival.isGhost) {
            rivalPass(task, rival, index);
            return;
        }
        switch (Drive::slip(m_s.random)) {
        case Drive::Slip::cross:
            mutateEngine([&rival](RaceEngine &e) {
                e.remoteMistake(rival.id, true);
                e.remoteMistake(rival.id, false);
            });
            m_s.scene->setMarks(rival.id, m_engine.racer(rival.id) ? m_engine.racer(rival.id)->mistakes : 0);
            m_s.scene->cross(rival.id);
            wait(task, Drive::kCrossStop, [this, task, rival, index] { rivalPass(task, rival, index); });
            return;
        case Drive::Slip::mistake:
            mutateEngine([&rival](RaceEngine &e) { e.remoteMistake(rival.id, false); });
            m_s.scene->setMarks(rival.id, m_engine.racer(rival.id) ? m_engine.racer(rival.id)->mistakes : 0);
            break;
        case Drive::Slip::none:
            break;
        }
        rivalPass(task, rival, index);
    });
}

void RaceGame::rivalPass(const Task &task, const Meta &rival, int index)
{
    mutateEngine([this, &rival](RaceEngine &e) { e.remoteAdvance(rival.id, raceClock()); });
    checkOvertakes();
    if (!rival.isGhost) {
        const Drive::Reaction reaction = Drive::reaction(m_s.random);
        if (reaction.emoji)
            m_s.scene->emoji(rival.id, *reaction.emoji);
        if (reaction.horn) {
            play(Effect::horn);
            m_s.scene->emoji(rival.id, "📯");
            showToast(tr("%1 honks").arg(name(rival.id)));
        }
    }
    rivalStation(task, rival, index + 1);
}

} // namespace quendal
