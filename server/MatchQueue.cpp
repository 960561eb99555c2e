#include "server/MatchQueue.h"

#include <algorithm>

#include <QJsonArray>

#include "server/PointsRule.h"
#include "server/Racer.h"

namespace quendal::server {

namespace {

QString poolKey(const Greeting &g)
{
    return g.lang + QLatin1Char('|') + g.level + QLatin1Char('|') + g.mode;
}

} // namespace

MatchQueue::MatchQueue(const RoomContext &context, FormRoom formRoom)
    : m_context(context)
    , m_formRoom(std::move(formRoom))
{
}

Peer *MatchQueue::add(Peer &peer, const Greeting &greeting)
{
    Peer *replaced = nullptr;
    for (auto &[key, pool] : m_pools) {
        auto it = std::find_if(pool.entries.begin(), pool.entries.end(),
                               [&](const Entry &e) { return e.greeting.token == greeting.token || e.peer == &peer; });
        if (it != pool.entries.end()) {
            replaced = it->peer != &peer ? it->peer : nullptr;
            pool.entries.erase(it);
            if (key != poolKey(greeting))
                update(key);
            break;
        }
    }
    const QString key = poolKey(greeting);
    const auto totals = m_context.points.totals(greeting.token);
    const auto total = totals.find(greeting.statsKey());
    m_pools[key].entries.push_back({&peer, greeting, PointsRule::league(total == totals.end() ? 0 : total->second)});
    update(key);
    return replaced;
}

bool MatchQueue::remove(Peer &peer)
{
    for (auto &[key, pool] : m_pools) {
        auto it = std::find_if(pool.entries.begin(), pool.entries.end(), [&](const Entry &e) { return e.peer == &peer; });
        if (it != pool.entries.end()) {
            pool.entries.erase(it);
            update(key);
            return true;
        }
    }
    return false;
}

void MatchQueue::tick()
{
    const qint64 now = m_context.monoMs();
    std::vector<QString> due;
    for (const auto &[key, pool] : m_pools) {
        if (pool.deadline >= 0 && now >= pool.deadline)
            due.push_back(key);
        else if (pool.deadline >= 0)
            announce(pool);
    }
    for (const QString &key : due)
        form(key);
}

int MatchQueue::waiting() const
{
    int n = 0;
    for (const auto &[key, pool] : m_pools)
        n += int(pool.entries.size());
    return n;
}

void MatchQueue::update(const QString &key)
{
    auto it = m_pools.find(key);
    if (it == m_pools.end())
        return;
    Pool &pool = it->second;
    if (pool.entries.empty()) {
        m_pools.erase(it);
        return;
    }
    if (int(pool.entries.size()) >= m_context.limits.seatsPerRoom) {
        form(key);
        return;
    }
    if (pool.entries.size() < 2)
        pool.deadline = -1;
    else if (pool.deadline < 0)
        pool.deadline = m_context.monoMs() + m_context.timing.queueCountdown.count();
    announce(pool);
}

void MatchQueue::form(const QString &key)
{
    auto it = m_pools.find(key);
    if (it == m_pools.end())
        return;
    Pool &pool = it->second;
    const auto take = std::min<std::size_t>(pool.entries.size(), std::size_t(m_context.limits.seatsPerRoom));
    std::vector<Entry> members(pool.entries.begin(), pool.entries.begin() + std::ptrdiff_t(take));
    pool.entries.erase(pool.entries.begin(), pool.entries.begin() + std::ptrdiff_t(take));
    pool.deadline = -1;
    update(key);
    m_formRoom(std::move(members));
}

void MatchQueue::announce(const Pool &pool) const
{
    QJsonArray players;
    for (std::size_t i = 0; i < pool.entries.size(); ++i) {
        const Entry &e = pool.entries[i];
        const Greeting &g = e.greeting;
        Racer r;
        r.number = int(i) + 1;
        r.id = QStringLiteral("w%1").arg(r.number);
        r.name = g.name.isEmpty() ? QStringLiteral("Racer %1").arg(r.number) : g.name;
        r.color = QLatin1String(kRacerColors[i % std::size(kRacerColors)]);
        r.lane = int(i);
        r.build = g.build;
        r.country = g.country;
        r.league = e.league;
        players.append(r.toJson());
    }
    WireMessage m = WireMessage::make(QStringLiteral("queue"));
    m.set("players", players);
    if (pool.deadline >= 0) {
        const qint64 left = std::max<qint64>(0, pool.deadline - m_context.monoMs());
        m.set("countdown", (left + 999) / 1000);
    }
    for (const Entry &e : pool.entries)
        e.peer->send(m);
}

} // namespace quendal::server
