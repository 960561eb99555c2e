#include "server/RedisRoomRegistry.h"

#include <QJsonDocument>

#include "server/Room.h"
#include "server/ServerLog.h"

namespace quendal::server {

namespace {

QByteArray ownerKey(const QString &code)
{
    return "quendal:room:" + code.toUtf8() + ":owner";
}

QByteArray stateKey(const QString &code)
{
    return "quendal:room:" + code.toUtf8() + ":state";
}

// KEYS: owner, state. ARGV: this instance, keep ms. Returns {owner} ('' for none), or {this
// instance, state} when the room is (now) this instance's.
constexpr char kLocateScript[] = R"(
local owner = redis.call('GET', KEYS[1])
if not owner then return {''} end
if owner ~= ARGV[1] and redis.call('EXISTS', 'quendal:alive:' .. owner) == 1 then return {owner} end
if owner ~= ARGV[1] then redis.call('SET', KEYS[1], ARGV[1], 'PX', ARGV[2]) end
return {ARGV[1], redis.call('GET', KEYS[2])}
)";

// KEYS: owner, state. ARGV: this instance, state, keep ms. Only the owner writes; a room without
// one (Redis came back empty) is this instance's again.
constexpr char kSaveScript[] = R"(
local owner = redis.call('GET', KEYS[1])
if owner and owner ~= ARGV[1] then return 0 end
redis.call('SET', KEYS[1], ARGV[1], 'PX', ARGV[3])
redis.call('SET', KEYS[2], ARGV[2], 'PX', ARGV[3])
return 1
)";

// KEYS: owner, state. ARGV: this instance.
constexpr char kReleaseScript[] = R"(
if redis.call('GET', KEYS[1]) == ARGV[1] then redis.call('DEL', KEYS[1], KEYS[2]) end
return 0
)";

} // namespace

RedisRoomRegistry::RedisRoomRegistry(RedisLink &redis, RedisBatch &batch, QString self, std::chrono::milliseconds keep)
    : m_redis(redis)
    , m_batch(batch)
    , m_self(std::move(self))
    , m_keep(QByteArray::number(qint64(keep.count())))
{
}

bool RedisRoomRegistry::reserve(const QString &code)
{
    try {
        return !m_redis.command({"SET", ownerKey(code), m_self.toUtf8(), "NX", "PX", m_keep}).isNil();
    } catch (const RedisError &e) {
        // The room still opens here; it cannot be taken over.
        qCCritical(raceServerLog, "room %s not reserved: %s", qPrintable(code), e.what());
        return true;
    }
}

std::optional<QString> RedisRoomRegistry::reservedCode()
{
    std::optional<QString> ready;
    while (!m_reserved.empty() && !ready) {
        const auto [code, usable] = m_reserved.front();
        m_reserved.pop_front();
        if (!usable.hasExpired())
            ready = code;
    }
    claimAhead();
    return ready;
}

void RedisRoomRegistry::forgetReserved()
{
    m_reserved.clear();
}

void RedisRoomRegistry::reserveAhead(std::function<QString()> draw)
{
    m_draw = std::move(draw);
    claimAhead();
}

void RedisRoomRegistry::claimAhead()
{
    if (!m_draw)
        return;
    constexpr int kAhead = 8;
    // A claim lasts as long as a room nobody touches; a code is used well before that.
    const auto usable = keep() / 2;
    while (int(m_reserved.size()) + m_reserving < kAhead) {
        const QString code = m_draw();
        ++m_reserving;
        m_redis.send({"SET", ownerKey(code), m_self.toUtf8(), "NX", "PX", m_keep}, &m_guard,
                     [this, code, usable](const RedisResult &result) {
                         --m_reserving;
                         if (result.ok() && !result.reply->isNil())
                             m_reserved.emplace_back(code, QDeadlineTimer(usable));
                     });
    }
}

void RedisRoomRegistry::save(const Room &room)
{
    // A room whose state cannot be saved still runs here; only a takeover would miss it.
    m_batch.add({"EVAL", kSaveScript, "2", ownerKey(room.code()), stateKey(room.code()), m_self.toUtf8(),
                 QJsonDocument(room.snapshot()).toJson(QJsonDocument::Compact), m_keep},
                "save:" + room.code().toUtf8());
}

std::optional<QJsonObject> RedisRoomRegistry::load(const QString &code)
{
    const auto it = m_located.find(code);
    if (it == m_located.end())
        return std::nullopt;
    const QJsonObject state = it->second;
    m_located.erase(it);
    return state;
}

void RedisRoomRegistry::release(const QString &code)
{
    m_batch.add({"EVAL", kReleaseScript, "2", ownerKey(code), stateKey(code), m_self.toUtf8()});
}

void RedisRoomRegistry::locate(const QString &code, const QObject *guard,
                               std::function<void(const QString &owner, const QString &error)> done)
{
    m_redis.send({"EVAL", kLocateScript, "2", ownerKey(code), stateKey(code), m_self.toUtf8(), m_keep}, guard,
                 [this, code, done = std::move(done)](const RedisResult &result) {
                     if (!result.ok() || result.reply->elements.empty()) {
                         done({}, result.ok() ? QStringLiteral("redis: no owner for %1").arg(code) : result.error);
                         return;
                     }
                     const std::vector<RedisReply> &parts = result.reply->elements;
                     const QString owner = QString::fromUtf8(parts[0].string);
                     if (owner == m_self && parts.size() > 1 && !parts[1].isNil())
                         m_located[code] = QJsonDocument::fromJson(parts[1].string).object();
                     done(owner, {});
                 });
}

} // namespace quendal::server
