#pragma once
// One instance among several sharing rooms through Redis. Every room has an owner instance whose
// hub runs it; a connection's messages go to the owner of the room it greeted, through the
// owner's channel, and the owner's answers come back through this instance's channel to the
// connection. To the owner's hub a racer of another instance is one more peer. Searches wait in
// the matchmaking queue in Redis; the instance that forms a room of them owns it and tells the
// instances of its racers. An instance that stops renewing its heartbeat is gone: its rooms are
// taken over by the first instance one of their racers greets, and its racers elsewhere greet
// again.
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include "app/foundation/time/Scheduler.h"
#include "server/Peer.h"
#include "server/RaceHub.h"
#include "server/Redis.h"
#include "server/RedisMatchQueue.h"
#include "server/RedisRoomRegistry.h"

namespace quendal::server {

class Cluster final : public PeerSink {
public:
    // Joins the instances on redis (host and port for the subscription); throws RedisError.
    // What it publishes goes out with the batch, one message per instance and turn of the event
    // loop.
    Cluster(RedisLink &redis, RedisBatch &batch, RedisRoomRegistry &rooms, QString self, RaceHub &hub,
            Scheduler &scheduler, const ServerTiming &timing);
    ~Cluster() override;

    void connected(Peer &peer) override;
    void received(Peer &peer, const WireMessage &message) override;
    void disconnected(Peer &peer) override;

    // Connections of every instance alive (the health answer; the others' as of the last tick).
    int online();
    // Connections of this instance.
    int localOnline() const { return int(m_locals.size()); }
    const QString &self() const { return m_self; }
    // Whether this instance hears its channel (messages sent to it from now on arrive).
    bool isListening() const { return m_subscription->isReady(); }
    // How long an instance that stopped renewing its heartbeat counts as alive.
    static std::chrono::milliseconds lease(const ServerTiming &timing);

private:
    class RemotePeer;
    struct Local {
        quint64 id = 0;
        QString route;       // the owner instance its messages go to; empty: this one
        QString token;
        QString room;        // code of the room it is in at the route, as far as known
        QJsonObject greeting; // the last "search", to repeat when the route is gone
        bool locating = false; // a "join" waits for its room's owner
        std::deque<WireMessage> held; // what came meanwhile
        // The racer's last "advance" and last "leaveRace" or "back" in the current race: sent
        // again when the owner is gone, they make good what went to it unheard (the room takes
        // progress that does not move on as nothing).
        std::optional<WireMessage> lastAdvance;
        std::optional<WireMessage> lastPresence;
    };

    std::unique_ptr<RedisSubscription> subscribe();
    RedisMatchQueue::Links queueLinks();
    Peer *seatRemote(const QString &instance, quint64 id);
    void seated(const QString &owner, quint64 id);
    // Finds who holds the room of a "join" (taking it over from a gone owner), then routes it.
    void locate(Local &local, const WireMessage &message, const QString &code);
    // Routes the message to target (empty: the hub here), keeping what a greeting says.
    void route(Peer &peer, Local &local, const WireMessage &message, const QString &target);
    void deliver(Peer &peer, const Local &local, const WireMessage &message);
    void leaveRoute(Peer &peer, const Local &local);
    void heard(const QByteArray &payload);
    void take(const QJsonObject &envelope);
    void publish(const QString &instance, const QJsonObject &envelope);
    void heartbeat();
    void tick();
    // The instances are gone: their racers here greet again, theirs elsewhere are offline.
    void forget(const std::set<QString> &gone);
    void greetAgain(Peer &peer, Local &local);

    RedisLink &m_redis;
    RedisBatch &m_batch;
    RedisRoomRegistry &m_rooms;
    QString m_self;
    RaceHub &m_hub;
    std::chrono::milliseconds m_lease;
    std::unique_ptr<RedisSubscription> m_subscription;
    quint64 m_nextId = 1;
    std::unordered_map<Peer *, Local> m_locals;
    std::unordered_map<quint64, Peer *> m_byId;
    std::map<std::pair<QString, quint64>, std::unique_ptr<RemotePeer>> m_remotes; // by instance, id
    std::map<QString, QJsonArray> m_outbox; // envelopes by instance, until the batch goes
    int m_elsewhere = 0; // connections of the other instances, as of the last tick
    QObject m_guard;     // answers after the cluster is gone are dropped
    std::unique_ptr<RedisMatchQueue> m_queue;
    ScheduledJob m_heartbeat;
};

} // namespace quendal::server
