#pragma once
// The rooms of several instances in Redis: who holds each room (its owner) and the room's state,
// saved after every change, so that another instance can take the room over when its owner is
// gone. Keys live as long as a room that nobody touches would (the owner renews them).
#include <chrono>
#include <deque>
#include <functional>
#include <map>

#include <QDeadlineTimer>
#include <QObject>

#include "server/Redis.h"
#include "server/RoomRegistry.h"

namespace quendal::server {

class RedisRoomRegistry final : public RoomRegistry {
public:
    // Saves go out with the batch: a burst of messages to a room saves its last state once.
    RedisRoomRegistry(RedisLink &redis, RedisBatch &batch, QString self, std::chrono::milliseconds keep);

    // Waits for Redis: only when rooms open faster than codes are claimed ahead.
    bool reserve(const QString &code) override;
    std::optional<QString> reservedCode() override;
    // Claims codes drawn by draw ahead, until a few are ready, and again as they are used.
    void reserveAhead(std::function<QString()> draw);
    // Redis came back empty: the codes claimed ahead are claimed no more.
    void forgetReserved();
    void save(const Room &room) override;
    std::optional<QJsonObject> load(const QString &code) override;
    void release(const QString &code) override;

    // How long a room nobody touches is kept.
    std::chrono::milliseconds keep() const { return std::chrono::milliseconds(m_keep.toLongLong()); }
    // Finds the instance holding the room and tells done (on the event loop): the owner, empty
    // when no instance holds it, or an error. An owner that is gone passes the room to this
    // instance, whose hub then loads its state.
    void locate(const QString &code, const QObject *guard,
                std::function<void(const QString &owner, const QString &error)> done);

private:
    void claimAhead();

    RedisLink &m_redis;
    RedisBatch &m_batch;
    QString m_self;
    QByteArray m_keep; // milliseconds
    std::map<QString, QJsonObject> m_located;
    std::map<QString, quint64> m_savedRaces; // code → the definition revision last written
    std::deque<std::pair<QString, QDeadlineTimer>> m_reserved; // codes claimed ahead, until when usable
    int m_reserving = 0;
    std::function<QString()> m_draw;
    QObject m_guard; // states of rooms taken over, until the hub loads them
};

} // namespace quendal::server
