#include "server/Cluster.h"

#include <set>

#include <QJsonDocument>

#include "server/Greeting.h"
#include "server/ServerLog.h"

namespace quendal::server {

namespace {

QByteArray channel(const QString &instance)
{
    return "quendal:inst:" + instance.toUtf8();
}

QByteArray aliveKey(const QString &instance)
{
    return "quendal:alive:" + instance.toUtf8();
}

QByteArray onlineKey(const QString &instance)
{
    return "quendal:online:" + instance.toUtf8();
}

constexpr char kInstances[] = "quendal:instances";

// KEYS: the instances. ARGV: this instance. The connections of the others alive; the gone ones
// leave the set.
constexpr char kOnlineScript[] = R"(
local total = 0
for _, i in ipairs(redis.call('SMEMBERS', KEYS[1])) do
  if i ~= ARGV[1] then
    local n = redis.call('GET', 'quendal:online:' .. i)
    if n then total = total + tonumber(n) else redis.call('SREM', KEYS[1], i) end
  end
end
return total
)";

void logFailure(const RedisResult &result)
{
    if (!result.ok())
        qCCritical(raceServerLog, "%s", qPrintable(result.error));
}

} // namespace

// A connection of another instance as the hub here sees it: what the hub sends it goes back
// through that instance's channel.
class Cluster::RemotePeer final : public Peer {
public:
    RemotePeer(Cluster &cluster, QString instance, quint64 id)
        : m_cluster(cluster)
        , m_instance(std::move(instance))
        , m_id(id)
    {
    }

    void send(const WireMessage &message) override
    {
        m_cluster.publish(m_instance, QJsonObject{{"k", "out"},
                                                  {"f", m_cluster.m_self},
                                                  {"c", QString::number(m_id)},
                                                  {"m", message.json()}});
    }

    void close(const QString &reason) override
    {
        m_cluster.publish(m_instance,
                          QJsonObject{{"k", "close"}, {"f", m_cluster.m_self}, {"c", QString::number(m_id)}, {"r", reason}});
    }

private:
    Cluster &m_cluster;
    QString m_instance;
    quint64 m_id;
};

std::unique_ptr<RedisSubscription> Cluster::subscribe()
{
    return std::make_unique<RedisSubscription>(m_redis.host(), m_redis.port(), channel(m_self),
                                               [this](const QByteArray &payload) { heard(payload); });
}

std::chrono::milliseconds Cluster::lease(const ServerTiming &timing)
{
    return std::max<std::chrono::milliseconds>(timing.tick * 4, std::chrono::milliseconds(1000));
}

Cluster::Cluster(RedisLink &redis, RedisBatch &batch, RedisRoomRegistry &rooms, QString self, RaceHub &hub,
                 Scheduler &scheduler, const ServerTiming &timing)
    : m_redis(redis)
    , m_batch(batch)
    , m_rooms(rooms)
    , m_self(std::move(self))
    , m_hub(hub)
    , m_lease(lease(timing))
    , m_subscription(subscribe())
    , m_queue(std::make_unique<RedisMatchQueue>(
          redis, batch, m_self, hub.context(),
          [&hub](std::vector<MatchEntry> members) { return hub.formMatched(std::move(members)); }, queueLinks(),
          rooms.keep()))
{
    m_hub.setMatchmaking(m_queue.get());
    m_rooms.reserveAhead([&hub = m_hub] { return hub.drawCode(); }); // the hub outlives the registry
    // Failed joins are counted on every instance together, per second of the wall clock.
    m_hub.joinGuard().share([this](qint64 second) {
        const QByteArray key = "quendal:joinfails:" + QByteArray::number(second);
        m_redis.send({"INCR", key}, &m_guard, [this, second](const RedisResult &result) {
            if (result.ok())
                m_hub.joinGuard().shared(second, result.reply->integer);
        });
        m_redis.send({"EXPIRE", key, "5"}, &m_guard);
    });
    m_batch.beforeFlush([this] {
        for (const auto &[instance, envelopes] : m_outbox)
            m_batch.add({"PUBLISH", channel(instance), QJsonDocument(envelopes).toJson(QJsonDocument::Compact)});
        m_outbox.clear();
    });
    // A Redis that came back empty hears of this instance at once, before anyone takes its rooms
    // for a gone instance's.
    m_redis.setReconnected([this] {
        m_rooms.forgetReserved();
        heartbeat();
    });
    tick();
    m_heartbeat = scheduler.every(timing.tick, [this] { tick(); });
}

Cluster::~Cluster()
{
    m_hub.setMatchmaking(nullptr);
    m_hub.joinGuard().share({});
    m_redis.setReconnected({});
    m_batch.flush();
    m_redis.writeNow();
    // Waits on the way out, once: the others see this instance gone now rather than at its lease's end.
    try {
        m_redis.command({"DEL", aliveKey(m_self), onlineKey(m_self)});
        m_redis.command({"SREM", kInstances, m_self.toUtf8()});
    } catch (const RedisError &) {
        // Gone anyway: the heartbeat runs out.
    }
}

void Cluster::connected(Peer &peer)
{
    const quint64 id = m_nextId++;
    m_locals[&peer] = Local{id, {}, {}, {}, {}};
    m_byId[id] = &peer;
    m_hub.connected(peer);
}

void Cluster::received(Peer &peer, const WireMessage &message)
{
    const auto it = m_locals.find(&peer);
    if (it == m_locals.end())
        return;
    Local &local = it->second;
    if (local.locating) {
        local.held.push_back(message); // in order, once the room is found
        return;
    }
    const std::string_view t = message.type();
    const auto greeting = Greeting::from(message);
    if (t == protocol::type::join && greeting && !m_hub.hasRoom(greeting->code)) {
        if (!m_hub.refuseJoin(peer))
            locate(local, message, greeting->code);
        return;
    }
    // A search waits in the shared queue from here; a reset keeps the seat where it is (the
    // points are shared, any hub resets them).
    route(peer, local, message, t == protocol::type::reset ? local.route : QString());
}

void Cluster::locate(Local &local, const WireMessage &message, const QString &code)
{
    local.locating = true;
    m_rooms.locate(code, &m_guard, [this, id = local.id, message](const QString &owner, const QString &error) {
        const auto peer = m_byId.find(id);
        if (peer == m_byId.end())
            return;
        Local &local = m_locals[peer->second];
        local.locating = false;
        if (!error.isEmpty()) {
            qCCritical(raceServerLog, "%s", qPrintable(error));
            peer->second->send(WireMessage::error(protocol::error::unavailable));
        } else {
            route(*peer->second, local, message, owner == m_self ? QString() : owner);
        }
        // What the learner sent meanwhile follows.
        while (!local.locating && !local.held.empty()) {
            const WireMessage next = local.held.front();
            local.held.pop_front();
            received(*peer->second, next);
        }
    });
}

void Cluster::route(Peer &peer, Local &local, const WireMessage &message, const QString &target)
{
    const std::string_view t = message.type();
    if (protocol::isGreeting(t)) {
        if (target != local.route) {
            leaveRoute(peer, local);
            local.route = target;
        }
        const auto greeting = Greeting::from(message);
        if (greeting)
            local.token = greeting->token;
        if (t == protocol::type::join) {
            local.room = greeting ? greeting->code : QString();
        } else if (t != protocol::type::reset) {
            local.room.clear();
            local.greeting = message.json();
        }
    } else if (t == protocol::type::leave) {
        local.room.clear();
        local.greeting = {};
    } else if (t == protocol::type::advance) {
        local.lastAdvance = message;
    } else if (t == protocol::type::leaveRace || t == protocol::type::back) {
        local.lastPresence = message;
    }
    if (protocol::isGreeting(t) || t == protocol::type::leave) {
        local.lastAdvance.reset();
        local.lastPresence.reset();
    }
    deliver(peer, local, message);
}

void Cluster::disconnected(Peer &peer)
{
    const auto it = m_locals.find(&peer);
    if (it == m_locals.end())
        return;
    const Local local = it->second;
    m_byId.erase(local.id);
    m_locals.erase(it);
    if (!local.route.isEmpty())
        publish(local.route, QJsonObject{{"k", "gone"}, {"f", m_self}, {"c", QString::number(local.id)}});
    m_hub.disconnected(peer);
}

int Cluster::online()
{
    return m_elsewhere + localOnline();
}

RedisMatchQueue::Links Cluster::queueLinks()
{
    RedisMatchQueue::Links links;
    links.idOf = [this](Peer &peer) {
        const auto it = m_locals.find(&peer);
        return it == m_locals.end() ? quint64(0) : it->second.id;
    };
    links.peerOf = [this](quint64 id) {
        const auto it = m_byId.find(id);
        return it == m_byId.end() ? nullptr : it->second;
    };
    links.seatRemote = [this](const QString &instance, quint64 id) { return seatRemote(instance, id); };
    links.notify = [this](const QString &instance, const QString &pool) {
        publish(instance, QJsonObject{{"k", "pool"}, {"f", m_self}, {"p", pool}});
    };
    links.rejoin = [this](Peer &peer, const QString &code) {
        Local &local = m_locals.at(&peer);
        local.room = code;
        greetAgain(peer, local);
    };
    return links;
}

Peer *Cluster::seatRemote(const QString &instance, quint64 id)
{
    // The learner's instance hears first that this one holds its seat, then the room itself.
    publish(instance, QJsonObject{{"k", "seated"}, {"f", m_self}, {"c", QString::number(id)}});
    auto &remote = m_remotes[{instance, id}];
    if (!remote) {
        remote = std::make_unique<RemotePeer>(*this, instance, id);
        m_hub.connected(*remote);
    }
    return remote.get();
}

void Cluster::seated(const QString &owner, quint64 id)
{
    const auto peer = m_byId.find(id);
    if (peer == m_byId.end()) {
        // Gone before it heard: its seat waits offline at the owner.
        publish(owner, QJsonObject{{"k", "gone"}, {"f", m_self}, {"c", QString::number(id)}});
        return;
    }
    Local &local = m_locals[peer->second];
    if (local.route == owner)
        return;
    if (!m_queue->isWaiting(*peer->second)) {
        // It cancelled or left while it was taken: the seat there stays empty.
        publish(owner, QJsonObject{{"k", "gone"}, {"f", m_self}, {"c", QString::number(id)}});
        return;
    }
    leaveRoute(*peer->second, local); // the search here ends
    local.route = owner;
    local.room.clear(); // the room's message names it
}

void Cluster::deliver(Peer &peer, const Local &local, const WireMessage &message)
{
    if (local.route.isEmpty())
        m_hub.received(peer, message);
    else
        publish(local.route,
                QJsonObject{{"k", "in"}, {"f", m_self}, {"c", QString::number(local.id)}, {"m", message.json()}});
}

void Cluster::leaveRoute(Peer &peer, const Local &local)
{
    // Greeting elsewhere gives up the seat or the search at the old route.
    const WireMessage leave = WireMessage::make(protocol::type::leave);
    if (local.route.isEmpty()) {
        m_hub.received(peer, leave);
        return;
    }
    deliver(peer, local, leave);
    publish(local.route, QJsonObject{{"k", "gone"}, {"f", m_self}, {"c", QString::number(local.id)}});
}

void Cluster::heard(const QByteArray &payload)
{
    for (const QJsonValue &envelope : QJsonDocument::fromJson(payload).array())
        take(envelope.toObject());
}

void Cluster::take(const QJsonObject &envelope)
{
    const QString kind = envelope.value("k").toString();
    const QString from = envelope.value("f").toString();
    const quint64 id = envelope.value("c").toString().toULongLong();
    try {
        if (kind == QLatin1String("out")) {
            // Only the route a connection now follows speaks to it.
            const auto peer = m_byId.find(id);
            if (peer == m_byId.end())
                return;
            Local &local = m_locals[peer->second];
            if (local.route != from)
                return;
            const auto message = WireMessage::decode(QJsonDocument(envelope.value("m").toObject()).toJson());
            if (!message)
                return;
            if (message->is(protocol::type::race)) {
                local.lastAdvance.reset(); // a new race: the last one's progress is no claim
                local.lastPresence.reset();
            }
            if (message->is(protocol::type::room))
                local.room = message->text(protocol::key::code).value_or(QString());
            else if (message->is(protocol::type::error)
                     && message->text(protocol::key::msg) == latin1(protocol::error::notFound))
                m_hub.joinFailed(*peer->second); // the owner cannot count this address
            peer->second->send(*message);
        } else if (kind == QLatin1String("close")) {
            const auto peer = m_byId.find(id);
            if (peer != m_byId.end() && m_locals[peer->second].route == from)
                peer->second->close(envelope.value("r").toString());
        } else if (kind == QLatin1String("in")) {
            auto &remote = m_remotes[{from, id}];
            if (!remote) {
                remote = std::make_unique<RemotePeer>(*this, from, id);
                m_hub.connected(*remote);
            }
            if (const auto message = WireMessage::decode(QJsonDocument(envelope.value("m").toObject()).toJson()))
                m_hub.received(*remote, *message);
        } else if (kind == QLatin1String("seated")) {
            seated(from, id);
        } else if (kind == QLatin1String("pool")) {
            m_queue->poolChanged(envelope.value("p").toString());
        } else if (kind == QLatin1String("gone")) {
            const auto remote = m_remotes.find({from, id});
            if (remote == m_remotes.end())
                return;
            m_hub.disconnected(*remote->second);
            m_remotes.erase(remote);
        }
    } catch (const RedisError &e) {
        qCCritical(raceServerLog, "%s", e.what());
    }
}

void Cluster::publish(const QString &instance, const QJsonObject &envelope)
{
    m_outbox[instance].append(envelope);
    m_batch.post();
}

void Cluster::heartbeat()
{
    // Redis went away and came back: this instance listens again (what was sent meanwhile is
    // lost, as with a dropped connection).
    if (m_subscription->isLost()) {
        try {
            m_subscription = subscribe();
        } catch (const RedisError &e) {
            qCCritical(raceServerLog, "%s", e.what());
        }
    }
    const QByteArray lease = QByteArray::number(qint64(m_lease.count()));
    m_redis.send({"SET", aliveKey(m_self), "1", "PX", lease}, &m_guard, logFailure);
    m_redis.send({"SET", onlineKey(m_self), QByteArray::number(localOnline()), "PX", lease}, &m_guard, logFailure);
    m_redis.send({"SADD", kInstances, m_self.toUtf8()}, &m_guard, logFailure);
}

void Cluster::tick()
{
    heartbeat();
    m_redis.send({"EVAL", kOnlineScript, "1", kInstances, m_self.toUtf8()}, &m_guard, [this](const RedisResult &result) {
        if (result.ok())
            m_elsewhere = int(result.reply->integer);
    });

    std::set<QString> others;
    for (const auto &[peer, local] : m_locals)
        if (!local.route.isEmpty())
            others.insert(local.route);
    for (const auto &[key, remote] : m_remotes)
        others.insert(key.first);
    if (others.empty())
        return;
    QList<QByteArray> lookup{"MGET"};
    for (const QString &instance : others)
        lookup.append(aliveKey(instance));
    m_redis.send(lookup, &m_guard, [this, others](const RedisResult &result) {
        if (!result.ok()) {
            qCCritical(raceServerLog, "%s", qPrintable(result.error));
            return; // nobody is counted gone while Redis cannot tell
        }
        std::set<QString> gone;
        auto alive = result.reply->elements.begin();
        for (const QString &instance : others) {
            if (alive != result.reply->elements.end() && (alive++)->isNil())
                gone.insert(instance);
        }
        if (!gone.empty())
            forget(gone);
    });
}

void Cluster::forget(const std::set<QString> &gone)
{
    for (const QString &instance : gone)
        qCWarning(raceServerLog, "instance %s is gone", qPrintable(instance));
    // Racers of a gone instance are offline here; they come back through another one.
    for (auto it = m_remotes.begin(); it != m_remotes.end();) {
        if (!gone.contains(it->first.first)) {
            ++it;
            continue;
        }
        m_hub.disconnected(*it->second);
        it = m_remotes.erase(it);
    }
    std::vector<quint64> stranded;
    for (auto &[peer, local] : m_locals)
        if (gone.contains(local.route))
            stranded.push_back(local.id);
    for (quint64 id : stranded) // greeting again may change who is connected
        if (const auto peer = m_byId.find(id); peer != m_byId.end())
            greetAgain(*peer->second, m_locals[peer->second]);
}

void Cluster::greetAgain(Peer &peer, Local &local)
{
    // The room's seat or the search goes on at the next owner, as if the learner greeted again.
    local.route.clear();
    if (!local.room.isEmpty() && !local.token.isEmpty()) {
        const auto join = WireMessage::decode(
            QJsonDocument(QJsonObject{{"t", "join"}, {"token", local.token}, {"code", local.room}}).toJson());
        // What the racer last told its race goes again, behind the greeting: the gone owner may
        // not have kept it, and the new one takes what it has already as nothing.
        const std::optional<WireMessage> advance = local.lastAdvance, presence = local.lastPresence;
        const quint64 id = local.id;
        received(peer, *join);
        for (const auto &again : {advance, presence})
            if (again && m_byId.contains(id))
                received(peer, *again);
    } else if (!local.greeting.isEmpty()) {
        if (const auto search = WireMessage::decode(QJsonDocument(local.greeting).toJson()))
            received(peer, *search);
    }
}

} // namespace quendal::server
