#pragma once
// Who drives in one round and how far: the racers as displayed (lane order), the own id, the
// ghost's times, the racers without a connection and the race engine that counts progress,
// mistakes and crosses; and the views the screens read from them. A value: the round notifies
// its observers when a change here reports one.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QString>

#include "app/race/session/RaceOnline.h"
#include "core/race/RaceDefinition.h"
#include "core/race/RaceEngine.h"
#include "core/race/RaceRoster.h"

namespace quendal {

class RaceRacers {
public:
    using Meta = RaceRacerMeta;

    struct Standing {
        Meta meta;
        RaceEngine::Racer racer;
    };

    // The own racer, the ghost when `storedGhostTimes` hold one time per station, and the
    // practice rivals, with the own and the ghost's display names.
    static RaceRacers practice(const RaceDefinition &definition, std::vector<double> storedGhostTimes,
                               const std::string &selfName, const std::string &ghostName);
    // The room's players, those not online counted offline.
    static RaceRacers online(const RaceDefinition &definition, const RaceOnline &room);

    const std::string &selfID() const { return m_selfID; }
    const std::vector<Meta> &metas() const { return m_metas; }
    const std::vector<double> &ghostTimes() const { return m_ghostTimes; }
    const RaceEngine &engine() const { return m_engine; }
    const std::set<std::string> &offline() const { return m_offline; }

    // Applies `change` to the engine; true when the engine differs afterwards.
    bool changeEngine(const std::function<void(RaceEngine &)> &change);
    // True when the set of racers without a connection changed.
    bool setOffline(const std::string &id, bool offline);

    // The engine's standings joined with their metas; racers without one are left out.
    std::vector<Standing> standings() const;
    // Racer ids in standings order.
    std::vector<std::string> standingsOrder() const;
    // Metas other than the own one and not offline.
    int othersPresent() const;
    // Names of the other racers still driving and connected, in the engine's order.
    std::vector<QString> waitingNames() const;
    // The first meta's name, else the id.
    QString name(const std::string &id) const;
    const Meta *meta(const std::string &id) const;

private:
    RaceRacers(std::string selfID, std::vector<Meta> metas, std::vector<double> ghostTimes,
               std::set<std::string> offline, int stationCount);

    std::string m_selfID;
    std::vector<Meta> m_metas;
    std::vector<double> m_ghostTimes;
    std::set<std::string> m_offline;
    RaceEngine m_engine;
};

} // namespace quendal
