#include "server/RedisMatchQueue.h"

#include <set>

#include <QJsonDocument>

#include "server/ServerLog.h"

namespace quendal::server {

namespace {

QByteArray queueKey(const QString &pool)
{
    return "quendal:queue:" + pool.toUtf8();
}

QByteArray entriesKey(const QString &pool)
{
    return queueKey(pool) + ":entries";
}

QByteArray metaKey(const QString &pool)
{
    return queueKey(pool) + ":meta";
}

QByteArray matchKey(const QString &token)
{
    return "quendal:match:" + token.toUtf8();
}

constexpr char kSequence[] = "quendal:queue:seq";

// Every script takes KEYS: the pool's sorted set of tokens, its entries by token, its meta hash
// (the countdown's deadline).

// ARGV: token, entry. A repeated search goes to the end; its old match is forgotten. KEYS[4]: the
// token's match, KEYS[5]: the arrival sequence.
constexpr char kAddScript[] = R"(
redis.call('ZADD', KEYS[1], redis.call('INCR', KEYS[5]), ARGV[1])
redis.call('HSET', KEYS[2], ARGV[1], ARGV[2])
redis.call('DEL', KEYS[4])
return 1
)";

// ARGV: token, instance, connection. Only the entry of that connection goes.
constexpr char kRemoveScript[] = R"(
local e = redis.call('HGET', KEYS[2], ARGV[1])
if not e then return 0 end
local d = cjson.decode(e)
if d.i ~= ARGV[2] or d.c ~= ARGV[3] then return 0 end
redis.call('ZREM', KEYS[1], ARGV[1])
redis.call('HDEL', KEYS[2], ARGV[1])
return 1
)";

// Drops the entries of instances that are gone; returns {deadline or -1, entries}.
constexpr char kStateScript[] = R"(
local out = {}
local alive = {}
for _, t in ipairs(redis.call('ZRANGE', KEYS[1], 0, -1)) do
  local e = redis.call('HGET', KEYS[2], t)
  local i = e and cjson.decode(e).i
  if i and alive[i] == nil then alive[i] = redis.call('EXISTS', 'quendal:alive:' .. i) == 1 end
  if i and alive[i] then
    table.insert(out, e)
  else
    redis.call('ZREM', KEYS[1], t)
    redis.call('HDEL', KEYS[2], t)
  end
end
return {tonumber(redis.call('HGET', KEYS[3], 'deadline') or '-1'), out}
)";

// ARGV: the deadline read, the new one (-1: none), this instance, keep ms, then the tokens to
// take. Returns {0} when one of them no longer waits or the deadline changed since, else {1,
// taken entries...}; each taken token is marked as matched by this instance.
constexpr char kApplyScript[] = R"(
if #ARGV > 4 then
  for i = 5, #ARGV do
    if not redis.call('ZSCORE', KEYS[1], ARGV[i]) then return {0} end
  end
elseif tonumber(redis.call('HGET', KEYS[3], 'deadline') or '-1') ~= tonumber(ARGV[1]) then
  return {0}
end
local out = {1}
for i = 5, #ARGV do
  local t = ARGV[i]
  table.insert(out, redis.call('HGET', KEYS[2], t))
  redis.call('ZREM', KEYS[1], t)
  redis.call('HDEL', KEYS[2], t)
  redis.call('SET', 'quendal:match:' .. t, '|' .. ARGV[3], 'PX', ARGV[4])
end
if ARGV[2] == '-1' then redis.call('HDEL', KEYS[3], 'deadline') else redis.call('HSET', KEYS[3], 'deadline', ARGV[2]) end
return out
)";

constexpr int kAttempts = 3; // a pool others keep changing is looked at again on the next tick

// KEYS: a token's match ("code|instance", the code empty until the room stands). Returns {0}
// without one, else {1, match, whether the instance is alive}.
constexpr char kCheckScript[] = R"(
local m = redis.call('GET', KEYS[1])
if not m then return {0} end
return {1, m, redis.call('EXISTS', 'quendal:alive:' .. string.match(m, '|(.*)$'))}
)";

QJsonObject entryObject(const QByteArray &entry)
{
    return QJsonDocument::fromJson(entry).object();
}

std::optional<MatchEntry> matchEntry(const QJsonObject &entry)
{
    const auto search = WireMessage::decode(QJsonDocument(entry.value("g").toObject()).toJson());
    const auto greeting = search ? Greeting::from(*search) : std::nullopt;
    if (!greeting)
        return std::nullopt;
    return MatchEntry{nullptr, *greeting, entry.value("l").toString()};
}

} // namespace

RedisMatchQueue::RedisMatchQueue(RedisLink &redis, RedisBatch &batch, QString self, const RoomContext &context,
                                 FormRoom formRoom, Links links, std::chrono::milliseconds keep)
    : m_redis(redis)
    , m_batch(batch)
    , m_self(std::move(self))
    , m_context(context)
    , m_formRoom(std::move(formRoom))
    , m_links(std::move(links))
    , m_keep(QByteArray::number(qint64(keep.count())))
{
}

Peer *RedisMatchQueue::add(Peer &peer, const Greeting &greeting, const QString &league)
{
    Peer *replaced = nullptr;
    for (auto it = m_waiters.begin(); it != m_waiters.end(); ++it) {
        if (it->second.token == greeting.token || it->first == &peer) {
            replaced = it->first != &peer ? it->first : nullptr;
            const QString oldPool = it->second.pool;
            m_waiters.erase(it);
            if (oldPool != MatchRule::poolKey(greeting))
                settle(oldPool, true); // the entry moves with the token (it is keyed by it)
            break;
        }
    }
    const quint64 id = m_links.idOf(peer);
    if (id == 0) {
        peer.send(WireMessage::error(protocol::error::unavailable)); // not a connection of this instance
        return replaced;
    }
    const QJsonObject entry{{"i", m_self}, {"c", QString::number(id)}, {"g", greeting.toSearch()}, {"l", league}};
    const Waiter waiter{greeting.token, MatchRule::poolKey(greeting), id,
                        QJsonDocument(entry).toJson(QJsonDocument::Compact)};
    m_waiters[&peer] = waiter;
    store(peer, waiter);
    return replaced;
}

void RedisMatchQueue::store(Peer &peer, const Waiter &waiter)
{
    if (const auto it = m_waiters.find(&peer); it != m_waiters.end())
        it->second.storedAt = ++m_sent;
    // Answers find the learner by its connection id: a connection made after this one left may
    // have its address.
    m_redis.send({"EVAL", kAddScript, "5", queueKey(waiter.pool), entriesKey(waiter.pool), metaKey(waiter.pool),
                  matchKey(waiter.token), kSequence, waiter.token.toUtf8(), waiter.entry},
                 &m_guard, [this, id = waiter.id, pool = waiter.pool](const RedisResult &result) {
                     if (result.ok()) {
                         settle(pool, true);
                         return;
                     }
                     qCCritical(raceServerLog, "search not queued: %s", qPrintable(result.error));
                     // The search fails as a whole; the app says the server is unavailable.
                     Peer *peer = m_links.peerOf(id);
                     if (peer && m_waiters.erase(peer) > 0)
                         peer->send(WireMessage::error(protocol::error::unavailable));
                 });
}

bool RedisMatchQueue::remove(Peer &peer)
{
    const auto it = m_waiters.find(&peer);
    if (it == m_waiters.end())
        return false;
    const Waiter waiter = it->second;
    m_waiters.erase(it);
    m_redis.send({"EVAL", kRemoveScript, "3", queueKey(waiter.pool), entriesKey(waiter.pool), metaKey(waiter.pool),
                  waiter.token.toUtf8(), m_self.toUtf8(), QByteArray::number(waiter.id)},
                 &m_guard, [this, pool = waiter.pool](const RedisResult &result) {
                     if (!result.ok())
                         qCCritical(raceServerLog, "search not removed: %s", qPrintable(result.error));
                     else if (result.reply->integer == 1)
                         settle(pool, true);
                 });
    return true;
}

void RedisMatchQueue::tick()
{
    std::set<QString> pools;
    for (const auto &[peer, waiter] : m_waiters)
        pools.insert(waiter.pool);
    for (const QString &pool : pools)
        settle(pool, false);
}

void RedisMatchQueue::poolChanged(const QString &pool)
{
    for (const auto &[peer, waiter] : m_waiters)
        if (waiter.pool == pool) {
            settle(pool, false);
            return;
        }
}

void RedisMatchQueue::settle(const QString &pool, bool changed)
{
    // One look at a pool at a time: what changes meanwhile asks for one more look after it.
    const auto [running, fresh] = m_settling.try_emplace(pool);
    if (!fresh) {
        running->second.again = true;
        running->second.changed = running->second.changed || changed;
        return;
    }
    look(pool, changed, 0);
}

void RedisMatchQueue::settled(const QString &pool)
{
    const auto it = m_settling.find(pool);
    if (it == m_settling.end())
        return;
    if (!it->second.again) {
        m_settling.erase(it);
        return;
    }
    const bool changed = it->second.changed;
    it->second = {};
    look(pool, changed, 0);
}

void RedisMatchQueue::look(const QString &pool, bool changed, int attempt)
{
    const QList<QByteArray> keys{"3", queueKey(pool), entriesKey(pool), metaKey(pool)};
    const quint64 sentAt = ++m_sent;
    m_redis.send(QList<QByteArray>{"EVAL", kStateScript} + keys, &m_guard,
                 [this, pool, changed, attempt, keys, sentAt](const RedisResult &result) {
        if (!result.ok() || result.reply->elements.size() < 2) {
            qCCritical(raceServerLog, "matchmaking pool %s not read: %s", qPrintable(pool), qPrintable(result.error));
            settled(pool); // the next tick looks again
            return;
        }
        const std::vector<RedisReply> &parts = result.reply->elements;
        PoolState state{parts[0].integer, {}};
        for (const RedisReply &entry : parts[1].elements)
            state.entries.push_back(entryObject(entry.string));
        findMissing(pool, state, sentAt);
        // The rule as often as it forms a room: a crowded pool becomes several at once.
        const qint64 now = m_context.wallMs();
        std::vector<int> rooms;
        int taken = 0;
        MatchRule::Step step = MatchRule::next(int(state.entries.size()), state.deadline, now, m_context.timing,
                                               m_context.limits);
        while (step.form > 0) {
            rooms.push_back(step.form);
            taken += step.form;
            step = MatchRule::next(int(state.entries.size()) - taken, -1, now, m_context.timing, m_context.limits);
        }
        if (rooms.empty() && step.deadline == state.deadline) {
            if (changed)
                tellOthers(pool, state);
            announce(pool, state);
            settled(pool);
            return;
        }
        // Taking learners checks that each still waits; moving the countdown, that nobody moved it.
        QList<QByteArray> apply = QList<QByteArray>{"EVAL", kApplyScript} + keys;
        apply << QByteArray::number(state.deadline) << QByteArray::number(step.deadline) << m_self.toUtf8() << m_keep;
        for (int i = 0; i < taken; ++i) {
            const QJsonObject search = state.entries[std::size_t(i)].value("g").toObject();
            apply << search.value(latin1(protocol::key::token)).toString().toUtf8();
        }
        m_redis.send(apply, &m_guard, [this, pool, attempt, rooms, step, state](const RedisResult &applied) mutable {
            if (!applied.ok() || applied.reply->elements.empty()) {
                qCCritical(raceServerLog, "matchmaking pool %s not changed: %s", qPrintable(pool),
                           qPrintable(applied.error));
                settled(pool);
                return;
            }
            const std::vector<RedisReply> &out = applied.reply->elements;
            if (out.front().integer == 0) {
                // Another instance changed the pool first: look again.
                if (attempt + 1 < kAttempts)
                    look(pool, true, attempt + 1);
                else
                    settled(pool);
                return;
            }
            tellOthers(pool, state);
            auto next = out.begin() + 1;
            for (const int size : rooms) {
                const auto end = next + std::min<std::ptrdiff_t>(size, out.end() - next);
                form({next, end});
                next = end;
            }
            if (!rooms.empty()) {
                look(pool, true, 0); // those left wait on
                return;
            }
            state.deadline = step.deadline;
            announce(pool, state);
            settled(pool);
        });
    });
}

void RedisMatchQueue::form(const std::vector<RedisReply> &taken)
{
    std::vector<MatchEntry> members;
    for (const RedisReply &reply : taken) {
        if (reply.isNil())
            continue;
        const QJsonObject entry = entryObject(reply.string);
        auto member = matchEntry(entry);
        if (!member)
            continue;
        const QString instance = entry.value("i").toString();
        const quint64 id = entry.value("c").toString().toULongLong();
        if (instance == m_self) {
            // A learner who cancelled or left while it was taken is not seated.
            member->peer = m_links.peerOf(id);
            if (member->peer && m_waiters.erase(member->peer) == 0)
                member->peer = nullptr;
        } else {
            member->peer = m_links.seatRemote(instance, id);
        }
        if (member->peer)
            members.push_back(std::move(*member));
    }
    std::vector<QString> tokens;
    for (const MatchEntry &member : members)
        tokens.push_back(member.greeting.token);
    const QString code = m_formRoom(std::move(members));
    if (code.isEmpty())
        return;
    // Goes out with the room's state, before the messages that seat learners elsewhere.
    for (const QString &token : tokens)
        m_batch.add({"SET", matchKey(token), code.toUtf8() + '|' + m_self.toUtf8(), "PX", m_keep});
}

void RedisMatchQueue::announce(const QString &pool, const PoolState &state)
{
    std::vector<MatchEntry> entries;
    std::vector<Peer *> locals;
    for (const QJsonObject &entry : state.entries) {
        auto member = matchEntry(entry);
        if (!member)
            continue;
        entries.push_back(*member);
        if (entry.value("i").toString() != m_self)
            continue;
        Peer *peer = m_links.peerOf(entry.value("c").toString().toULongLong());
        if (const auto it = m_waiters.find(peer); it != m_waiters.end() && it->second.pool == pool)
            locals.push_back(peer);
    }
    const WireMessage m = MatchRule::announcement(entries, state.deadline, m_context.wallMs());
    for (Peer *peer : locals)
        peer->send(m);
}

void RedisMatchQueue::tellOthers(const QString &pool, const PoolState &state)
{
    std::set<QString> others;
    for (const QJsonObject &entry : state.entries)
        others.insert(entry.value("i").toString());
    others.erase(m_self);
    for (const QString &instance : others)
        m_links.notify(instance, pool);
}

void RedisMatchQueue::findMissing(const QString &pool, const PoolState &state, quint64 readAt)
{
    std::set<quint64> listed;
    for (const QJsonObject &entry : state.entries)
        if (entry.value("i").toString() == m_self)
            listed.insert(entry.value("c").toString().toULongLong());
    std::vector<Peer *> missing;
    // Entries stored after the pool was read are not missing; a check under way runs once.
    for (const auto &[peer, waiter] : m_waiters)
        if (waiter.pool == pool && waiter.storedAt < readAt && !waiter.checking && !listed.contains(waiter.id))
            missing.push_back(peer);
    for (Peer *peer : missing)
        recover(*peer);
}

void RedisMatchQueue::recover(Peer &peer)
{
    Waiter &waiter = m_waiters.at(&peer);
    waiter.checking = true;
    const QString token = waiter.token;
    m_redis.send({"EVAL", kCheckScript, "1", matchKey(token)}, &m_guard,
                 [this, id = waiter.id, token](const RedisResult &result) {
        Peer *learner = m_links.peerOf(id);
        const auto it = m_waiters.find(learner);
        if (!learner || it == m_waiters.end() || it->second.token != token)
            return; // seated or gone meanwhile
        it->second.checking = false;
        if (!result.ok())
            return; // the next tick looks again
        const std::vector<RedisReply> &check = result.reply->elements;
        if (check.empty())
            return;
        if (check[0].integer == 0) {
            // Dropped while its instance seemed gone (Redis came back empty, say): it waits again.
            store(*learner, it->second);
            return;
        }
        if (check.size() < 3)
            return;
        const QString code = QString::fromUtf8(check[1].string.left(check[1].string.indexOf('|')));
        if (code.isEmpty()) {
            if (check[2].integer == 1)
                return; // its room is being made: the instance that took it seats it
            // Taken by an instance that died before the room stood: it waits again.
            store(*learner, it->second);
            return;
        }
        // Its room stands: the learner goes there (where it holds a seat already, or its seat is
        // taken over from an instance gone since).
        qCInfo(raceServerLog, "a matched learner goes to room %s", qPrintable(code));
        m_waiters.erase(it);
        m_links.rejoin(*learner, code);
    });
}

} // namespace quendal::server
