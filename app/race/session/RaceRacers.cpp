/*
 * Builds the racers of a practice or an online round and joins two sources by racer id: the metas,
 * which hold names and lane order, and the engine, which holds progress and finish times. Both
 * factories end in the one private constructor, which hands the engine the ids found in the metas.
 * After that the metas stay as they are, while the engine and the offline set change through
 * methods that report whether anything became different.
 */
#include "app/race/session/RaceRacers.h"

#include <algorithm>
#include <utility>

namespace quendal {

namespace {

// The engine takes the own id apart from the others, so the own meta is left out here.
std::vector<std::string> otherIDs(const std::vector<RaceRacerMeta> &metas)
{
    std::vector<std::string> ids;
    for (const auto &m : metas) {
        if (!m.isSelf)
            ids.push_back(m.id);
    }
    return ids;
}

} // namespace

// The engine is built from the members, as the parameters are already moved from by then. This
// relies on m_selfID and m_metas being declared before m_engine.
RaceRacers::RaceRacers(std::string selfID, std::vector<Meta> metas, std::vector<double> ghostTimes,
                       std::set<std::string> offline, int stationCount)
    : m_selfID(std::move(selfID)),
      m_metas(std::move(metas)),
      m_ghostTimes(std::move(ghostTimes)),
      m_offline(std::move(offline)),
      m_engine(stationCount, m_selfID, otherIDs(m_metas))
{
}

RaceRacers RaceRacers::practice(const RaceDefinition &definition, std::vector<double> storedGhostTimes,
                                const std::string &selfName, const std::string &ghostName)
{
    // A ghost needs one time for each station: 10 stations with 9 stored times give no ghost, and
    // the leftover times are dropped so that ghostTimes() does not offer them.
    const bool ghost = storedGhostTimes.size() == definition.stations.size();
    if (!ghost)
        storedGhostTimes.clear();
    return RaceRacers(std::string(RaceRoster::kPracticeSelfID), RaceRoster::practice(selfName, ghostName, ghost),
                      std::move(storedGhostTimes), {}, static_cast<int>(definition.stations.size()));
}

RaceRacers RaceRacers::online(const RaceDefinition &definition, const RaceOnline &room)
{
    std::set<std::string> offline;
    for (const RacePlayer &p : room.players) {
        if (!p.online)
            offline.insert(p.id);
    }
    return RaceRacers(room.selfID, RaceRoster::online(room.players, room.selfID), {}, std::move(offline),
                      static_cast<int>(definition.stations.size()));
}

bool RaceRacers::changeEngine(const std::function<void(RaceEngine &)> &change)
{
    // The copy is compared as a whole, so a change that sets the values the engine already had
    // reports false.
    const RaceEngine before = m_engine;
    change(m_engine);
    return !(before == m_engine);
}

bool RaceRacers::setOffline(const std::string &id, bool offline)
{
    // insert().second is false for an id already in the set and erase() gives 0 for one that is
    // not, so repeating a state reports no change.
    return offline ? m_offline.insert(id).second : m_offline.erase(id) > 0;
}

std::vector<RaceRacers::Standing> RaceRacers::standings() const
{
    std::vector<Standing> out;
    for (const auto &racer : m_engine.standings()) {
        if (const Meta *m = meta(racer.id))
            out.push_back({*m, racer});
    }
    return out;
}

std::vector<std::string> RaceRacers::standingsOrder() const
{
    std::vector<std::string> ids;
    for (const auto &racer : m_engine.standings())
        ids.push_back(racer.id);
    return ids;
}

int RaceRacers::othersPresent() const
{
    return static_cast<int>(std::count_if(m_metas.begin(), m_metas.end(),
                                          [this](const Meta &m) { return !m.isSelf && !m_offline.contains(m.id); }));
}

std::vector<QString> RaceRacers::waitingNames() const
{
    std::vector<QString> names;
    for (const auto &racer : m_engine.racers()) {
        if (racer.id != m_selfID && !racer.finishTime && !m_offline.contains(racer.id))
            names.push_back(name(racer.id));
    }
    return names;
}

QString RaceRacers::name(const std::string &id) const
{
    const Meta *m = meta(id);
    return QString::fromStdString(m ? m->name : id);
}

const RaceRacers::Meta *RaceRacers::meta(const std::string &id) const
{
    // The pointer leads into m_metas, so it must not be kept beyond this object's life or an
    // assignment to it.
    const auto found = std::find_if(m_metas.begin(), m_metas.end(), [&id](const Meta &m) { return m.id == id; });
    return found == m_metas.end() ? nullptr : &*found;
}

} // namespace quendal
