#include "server/PointsStore.h"
#include "server/Redis.h"
#include "server/ServerLog.h"

namespace quendal::server {

namespace {

// KEYS: the totals hash, the awards hash. ARGV: stats key, delta, award. Answers the total and the
// award's points. An award already in the ledger adds nothing and keeps its first points (an
// instance that took a room over may finish its race again, placing it otherwise). A token with no
// more than one race's points (60) in any stats key, one that raced once and never came back,
// goes 30 days after it was last seen; every other token's points are kept. The ledger only
// has to outlive a takeover: it goes two days after the token's last award, and starts afresh
// past 1,000 awards (over eight hours of racing at the bound on points), so it never grows
// without bound.
constexpr char kAwardScript[] = R"(
if ARGV[3] ~= '' then
  local field = ARGV[1] .. '|' .. ARGV[3]
  local first = redis.call('HGET', KEYS[2], field)
  if first then
    return {tonumber(redis.call('HGET', KEYS[1], ARGV[1]) or '0'), tonumber(first)}
  end
  if redis.call('HLEN', KEYS[2]) >= 1000 then redis.call('DEL', KEYS[2]) end
  redis.call('HSET', KEYS[2], field, ARGV[2])
  redis.call('PEXPIRE', KEYS[2], 172800000)
end
local total = redis.call('HINCRBY', KEYS[1], ARGV[1], ARGV[2])
local most = 0
for _, value in ipairs(redis.call('HVALS', KEYS[1])) do most = math.max(most, tonumber(value)) end
if most <= 60 then redis.call('PEXPIRE', KEYS[1], 2592000000) else redis.call('PERSIST', KEYS[1]) end
return {total, tonumber(ARGV[2])}
)";

// KEYS: the totals hash. A token seen again keeps its small points another 30 days.
constexpr char kTotalsScript[] = R"(
redis.call('PEXPIRE', KEYS[1], 2592000000, 'XX')
return redis.call('HGETALL', KEYS[1])
)";

PointsStore::Added addedOf(const RedisReply &reply)
{
    if (reply.elements.size() != 2)
        throw PointsStoreError("redis: the award script answered " + std::to_string(reply.elements.size()) + " values");
    return {reply.elements[0].integer, reply.elements[1].integer};
}

QByteArray totalsKey(const QString &token)
{
    return "quendal:points:" + token.toUtf8();
}

QByteArray awardsKey(const QString &token)
{
    return "quendal:awards:" + token.toUtf8();
}

class RedisPointsStore final : public PointsStore {
public:
    explicit RedisPointsStore(RedisLink &redis)
        : m_redis(redis)
    {
    }

    qint64 add(const QString &token, const QString &key, qint64 delta, const QString &award) override
    {
        return addedOf(run({"EVAL", kAwardScript, "2", totalsKey(token), awardsKey(token), key.toUtf8(),
                            QByteArray::number(delta), award.toUtf8()}))
            .total;
    }

    Totals totals(const QString &token) const override
    {
        return totalsOf(run({"EVAL", kTotalsScript, "1", totalsKey(token)}));
    }

    void reset(const QString &token) override { run({"DEL", totalsKey(token), awardsKey(token)}); }

    void requestAdd(const QString &token, const QString &key, qint64 delta, const QString &award,
                    Done<Added> done) override
    {
        send({"EVAL", kAwardScript, "2", totalsKey(token), awardsKey(token), key.toUtf8(), QByteArray::number(delta),
              award.toUtf8()},
             [done](const RedisReply &reply) {
                 std::optional<Added> added;
                 try {
                     added = addedOf(reply);
                 } catch (const PointsStoreError &e) {
                     qCCritical(raceServerLog, "points store: %s", e.what());
                 }
                 done(added);
             },
             done);
    }

    void requestTotals(const QString &token, Done<Totals> done) override
    {
        send({"EVAL", kTotalsScript, "1", totalsKey(token)}, [done](const RedisReply &reply) { done(totalsOf(reply)); },
             done);
    }

    void requestReset(const QString &token, Done<bool> done) override
    {
        send({"DEL", totalsKey(token), awardsKey(token)}, [done](const RedisReply &) { done(true); }, done);
    }

private:
    static Totals totalsOf(const RedisReply &all)
    {
        Totals out;
        for (std::size_t i = 0; i + 1 < all.elements.size(); i += 2)
            out[QString::fromUtf8(all.elements[i].string)] = all.elements[i + 1].string.toLongLong();
        return out;
    }

    template <typename T>
    void send(const QList<QByteArray> &arguments, std::function<void(const RedisReply &)> answered, Done<T> failed)
    {
        m_redis.send(arguments, &m_guard, [answered, failed](const RedisResult &result) {
            if (result.ok()) {
                answered(*result.reply);
                return;
            }
            qCCritical(raceServerLog, "points store: %s", qPrintable(result.error));
            failed(std::nullopt);
        });
    }

    RedisReply run(const QList<QByteArray> &arguments) const
    {
        try {
            return m_redis.command(arguments);
        } catch (const RedisError &e) {
            throw PointsStoreError(std::string("points store: ") + e.what());
        }
    }

    RedisLink &m_redis;
    QObject m_guard; // answers after the store is gone are dropped
};

} // namespace

std::unique_ptr<PointsStore> openRedisPointsStore(RedisLink &redis)
{
    return std::make_unique<RedisPointsStore>(redis);
}

} // namespace quendal::server
