#pragma once
// Public matchmaking shared by several instances. A pool's waiting learners are entries in Redis
// (a sorted set by arrival beside their details), each naming the instance and connection of its
// learner, so a learner waits on whichever instance dies. Any instance applies the matchmaking
// rule to a pool; the change goes through a script that first checks that the learners it takes
// still wait, so two instances never take the same learner. A taken learner is marked as matched at once, and with
// its room's code once the room stands: an instance whose learner's entry vanished finds it a
// seat, or puts it back in the queue when the instance that took it died first. Whoever reads a
// pool drops the entries of instances that are gone.
#include <chrono>
#include <functional>
#include <map>
#include <unordered_map>

#include <QJsonObject>
#include <QObject>

#include "server/MatchRule.h"
#include "server/Redis.h"
#include "server/RoomContext.h"

namespace quendal::server {

class RedisMatchQueue final : public Matchmaking {
public:
    // How the queue reaches learners across instances (the cluster gives it).
    struct Links {
        // The connection id of a learner of this instance (0: none), and back (nullptr: gone).
        std::function<quint64(Peer &)> idOf;
        std::function<Peer *(quint64 id)> peerOf;
        // The peer a learner of another instance has in a room formed here.
        std::function<Peer *(const QString &instance, quint64 id)> seatRemote;
        // Tells another instance that a pool it has learners in changed.
        std::function<void(const QString &instance, const QString &pool)> notify;
        // Sends a learner of this instance that was matched to its room.
        std::function<void(Peer &peer, const QString &code)> rejoin;
    };

    // keep: how long a learner's match is remembered.
    RedisMatchQueue(RedisLink &redis, RedisBatch &batch, QString self, const RoomContext &context, FormRoom formRoom,
                    Links links, std::chrono::milliseconds keep);

    Peer *add(Peer &peer, const Greeting &greeting, const QString &league) override;
    bool remove(Peer &peer) override;
    // Settles every pool this instance has learners in.
    void tick() override;
    int waiting() const override { return int(m_waiters.size()); }
    bool isWaiting(Peer &peer) const { return m_waiters.contains(&peer); }
    // Another instance changed the pool.
    void poolChanged(const QString &pool);

private:
    struct Waiter {
        QString token;
        QString pool;
        quint64 id = 0;
        QByteArray entry;      // as stored
        quint64 storedAt = 0;  // the command count when it was stored
        bool checking = false; // its match is being looked up
    };
    struct PoolState {
        qint64 deadline = -1; // wall ms
        std::vector<QJsonObject> entries;
    };

    void store(Peer &peer, const Waiter &waiter);
    // Reads the pool, applies the rule, tells its learners; changed: tell other instances too.
    void settle(const QString &pool, bool changed);
    void look(const QString &pool, bool changed, int attempt);
    // A look at the pool ended: one more when something changed meanwhile.
    void settled(const QString &pool);
    void form(const std::vector<RedisReply> &taken);
    void announce(const QString &pool, const PoolState &state);
    void tellOthers(const QString &pool, const PoolState &state);
    // Learners of this instance whose entries are no longer in the pool.
    void findMissing(const QString &pool, const PoolState &state, quint64 readAt);
    void recover(Peer &peer);

    RedisLink &m_redis;
    RedisBatch &m_batch;
    QString m_self;
    const RoomContext &m_context;
    FormRoom m_formRoom;
    Links m_links;
    QByteArray m_keep; // ms
    struct Settling {
        bool again = false;
        bool changed = false;
    };
    std::unordered_map<Peer *, Waiter> m_waiters;
    std::map<QString, Settling> m_settling; // pools being looked at
    quint64 m_sent = 0;                     // stores and looks sent, in order
    QObject m_guard; // answers after the queue is gone are dropped
};

} // namespace quendal::server
