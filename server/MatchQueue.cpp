/*
 * Keeps searching learners in pools by language, level and mode, in order of arrival. Each change
 * to a pool, and each tick of a running countdown, goes through update(), which asks MatchRule
 * what comes next and then either hands learners to the room callback or announces the queue to
 * those waiting. Peers are held as plain pointers, so a connection must be removed before it is
 * destroyed.
 */
#include "server/MatchQueue.h"

#include <algorithm>


namespace quendal::server {

MatchQueue::MatchQueue(const RoomContext &context, FormRoom formRoom)
    : m_context(context)
    , m_formRoom(std::move(formRoom))
{
}

Peer *MatchQueue::add(Peer &peer, const Greeting &greeting, const QString &league)
{
    Peer *replaced = nullptr;
    const QString key = MatchRule::poolKey(greeting);
    for (auto &[other, pool] : m_pools) {
        auto it = std::find_if(pool.entries.begin(), pool.entries.end(),
                               [&](const Entry &e) { return e.greeting.token == greeting.token || e.peer == &peer; });
        if (it != pool.entries.end()) {
            // A repeated search over the same connection replaces nobody, so the caller gets null.
            replaced = it->peer != &peer ? it->peer : nullptr;
            pool.entries.erase(it);
            // The pool the learner left is told now; if it is the same pool, the update after the
            // new entry covers it. That update may erase the pool, so the loop must end here.
            if (other != key)
                update(other);
            break;
        }
    }
    m_pools[key].entries.push_back({&peer, greeting, league});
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
    // Keys are copied first because update() can erase pools, which would break a walk over the
    // map.
    std::vector<QString> keys;
    for (const auto &[key, pool] : m_pools)
        if (pool.deadline >= 0)
            keys.push_back(key);
    for (const QString &key : keys)
        update(key);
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
    const qint64 now = m_context.monoMs();
    const MatchRule::Step step = MatchRule::next(int(pool.entries.size()), pool.deadline, now, m_context.timing,
                                                 m_context.limits);
    if (step.form > 0) {
        const auto take = std::ptrdiff_t(step.form);
        std::vector<Entry> members(pool.entries.begin(), pool.entries.begin() + take);
        // The learners leave the pool before the room is formed, so they cannot be taken twice.
        // With six seats and eight waiting, six go and the other two start a new countdown.
        pool.entries.erase(pool.entries.begin(), pool.entries.begin() + take);
        pool.deadline = -1;
        update(key); // those left wait on (pool may be gone after this)
        m_formRoom(std::move(members));
        return;
    }
    pool.deadline = step.deadline;
    const WireMessage m = MatchRule::announcement(pool.entries, pool.deadline, now);
    for (const Entry &e : pool.entries)
        e.peer->send(m);
}

} // namespace quendal::server
