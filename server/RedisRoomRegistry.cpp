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

// The room's race definition, apart from its state: written once per race, not with every change.
QByteArray raceKey(const QString &code)
{
    return "quendal:room:" + code.toUtf8() + ":race";
}

constexpr char kDefinition[] = "definition";

// KEYS: owner, state, race. ARGV: this instance, keep ms. Returns {owner} ('' for none), or
// {this instance, state, race} when the room is (now) this instance's.
constexpr char kLocateScript[] = R"(
local owner = redis.call('GET', KEYS[1])
if not owner then return {''} end
if owner ~= ARGV[1] and redis.call('EXISTS', 'quendal:alive:' .. owner) == 1 then return {owner} end
if owner ~= ARGV[1] then redis.call('SET', KEYS[1], ARGV[1], 'PX', ARGV[2]) end
return {ARGV[1], redis.call('GET', KEYS[2]), redis.call('GET', KEYS[3])}
)";

// KEYS: owner, state, race. ARGV: this instance, state, keep ms, race ('' when it stands). Only
// the owner writes; a room without one (Redis came back empty) is this instance's again.
constexpr char kSaveScript[] = R"(
local owner = redis.call('GET', KEYS[1])
if owner and owner ~= ARGV[1] then return 0 end
redis.call('SET', KEYS[1], ARGV[1], 'PX', ARGV[3])
redis.call('SET', KEYS[2], ARGV[2], 'PX', ARGV[3])
if ARGV[4] ~= '' then redis.call('SET', KEYS[3], ARGV[4], 'PX', ARGV[3])
else redis.call('PEXPIRE', KEYS[3], ARGV[3]) end
return 1
)";

// KEYS: owner, state, race. ARGV: this instance.
constexpr char kReleaseScript[] = R"(
if redis.call('GET', KEYS[1]) == ARGV[1] then redis.call('DEL', KEYS[1], KEYS[2], KEYS[3]) end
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
    // A room whose state cannot be saved still runs here; only a takeover would miss it. Its race
    // definition (up to tens of KiB) goes once per race; the state beside it is small.
    QJsonObject state = room.snapshot();
    const QJsonObject definition = state.take(QLatin1String(kDefinition)).toObject();
    QByteArray race;
    if (quint64 &saved = m_savedRaces[room.code()]; saved != room.definitionRevision()) {
        saved = room.definitionRevision();
        race = QJsonDocument(definition).toJson(QJsonDocument::Compact);
    }
    const QByteArray key = "save:" + room.code().toUtf8();
    // A save still waiting in the batch whose definition this one would drop keeps it.
    if (race.isEmpty() && m_batch.pending(key))
        if (const QByteArray waiting = m_batch.pending(key)->value(9); !waiting.isEmpty())
            race = waiting;
    m_batch.add({"EVAL", kSaveScript, "3", ownerKey(room.code()), stateKey(room.code()), raceKey(room.code()),
                 m_self.toUtf8(), QJsonDocument(state).toJson(QJsonDocument::Compact), m_keep, race},
                key);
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
    m_savedRaces.erase(code);
    m_batch.add({"EVAL", kReleaseScript, "3", ownerKey(code), stateKey(code), raceKey(code), m_self.toUtf8()});
}

void RedisRoomRegistry::locate(const QString &code, const QObject *guard,
                               std::function<void(const QString &owner, const QString &error)> done)
{
    m_redis.send({"EVAL", kLocateScript, "3", ownerKey(code), stateKey(code), raceKey(code), m_self.toUtf8(), m_keep},
                 guard,
                 [this, code, done = std::move(done)](const RedisResult &result) {
                     if (!result.ok() || result.reply->elements.empty()) {
                         done({}, result.ok() ? QStringLiteral("redis: no owner for %1").arg(code) : result.error);
                         return;
                     }
                     const std::vector<RedisReply> &parts = result.reply->elements;
                     const QString owner = QString::fromUtf8(parts[0].string);
                     if (owner == m_self && parts.size() > 1 && !parts[1].isNil()) {
                         QJsonObject state = QJsonDocument::fromJson(parts[1].string).object();
                         if (parts.size() > 2 && !parts[2].isNil())
                             state.insert(QLatin1String(kDefinition), QJsonDocument::fromJson(parts[2].string).object());
                         m_located[code] = state;
                         // Taken over: its definition is in Redis already.
                         m_savedRaces[code] = 0;
                     }
                     done(owner, {});
                 });
}

} // namespace quendal::server
