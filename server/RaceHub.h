#pragma once
// The race server's logic without sockets: where each connection is (nowhere, in the
// matchmaking queue or in a room), the greetings, the rooms by code and the points. Connections
// hand it every readable message; a ticker on the scheduler drives the timeouts.
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

#include <QString>

#include "app/foundation/time/Scheduler.h"
#include "server/MatchQueue.h"
#include "server/Peer.h"
#include "server/Room.h"
#include "server/RoomContext.h"
#include "server/WireMessage.h"

namespace quendal::server {

class RaceHub {
public:
    // Draws for room codes.
    using RandomSource = std::function<quint32()>;

    RaceHub(const Clock &clock, Scheduler &scheduler, PointsStore &points, ServerTiming timing,
            ServerLimits limits, RandomSource random);
    ~RaceHub();

    void connected(Peer &peer);
    void received(Peer &peer, const WireMessage &message);
    void disconnected(Peer &peer);
    // Runs the timeouts now (the ticker calls it every tick).
    void tick();

    int online() const { return int(m_peers.size()); }
    int roomCount() const { return int(m_rooms.size()); }
    int waiting() const { return m_queue.waiting(); }
    const Room *room(const QString &code) const;
    // Hears of every finished race.
    void setOutcomeObserver(std::function<void(const RaceOutcome &)> observer);

private:
    struct Place {
        QString token;
        QString room; // code, empty when not in a room
        bool queued = false;
    };

    void dispatch(Peer &peer, const WireMessage &message);
    // Runs work, logs a failure of the points store, drops rooms that closed.
    void guarded(const std::function<void()> &work);
    void greet(Peer &peer, const WireMessage &message);
    void leaveEverywhere(Peer &peer, const QString &token);
    void formRoom(std::vector<MatchQueue::Entry> members);
    Room &newRoom(bool isPublic, const Greeting &opener);
    QString newCode();
    void seat(Peer &peer, Room &room, const Greeting &greeting);
    void forget(Peer *peer);
    void sendStats(Peer &peer, const QString &token);
    void dropClosedRooms();

    RoomContext m_context;
    RandomSource m_random;
    MatchQueue m_queue;
    std::unordered_map<Peer *, Place> m_peers;
    std::map<QString, std::unique_ptr<Room>> m_rooms;
    std::map<QString, QString> m_tokenRooms; // token → code of its seat
    ScheduledJob m_ticker;
};

} // namespace quendal::server
