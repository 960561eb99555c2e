#pragma once
// The race server's logic without sockets: where each connection is (nowhere, in the
// matchmaking queue or in a room), the greetings, the rooms by code and the points. Connections
// hand it every readable message (with several instances, the cluster hands it those of racers
// elsewhere too); a ticker on the scheduler drives the timeouts. Rooms are kept in a registry
// after every change, so that another instance can take them over.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include <QString>

#include "app/foundation/time/Scheduler.h"
#include "server/JoinGuard.h"
#include "server/MatchQueue.h"
#include "server/Peer.h"
#include "server/Room.h"
#include "server/RoomContext.h"
#include "server/RoomRegistry.h"
#include "server/WireMessage.h"

namespace quendal::server {

class RaceHub final : public PeerSink {
public:
    // Draws for room codes.
    using RandomSource = std::function<quint32()>;

    RaceHub(const Clock &clock, Scheduler &scheduler, PointsStore &points, ServerTiming timing,
            ServerLimits limits, RandomSource random);
    ~RaceHub() override;

    void connected(Peer &peer) override;
    void received(Peer &peer, const WireMessage &message) override;
    void disconnected(Peer &peer) override;
    // Runs the timeouts now (the ticker calls it every tick).
    void tick();

    int online() const { return int(m_peers.size()); }
    int roomCount() const { return int(m_rooms.size()); }
    int waiting() const { return m_queue->waiting(); }
    const Room *room(const QString &code) const;
    bool hasRoom(const QString &code) const { return m_rooms.contains(code); }
    // Hears of every finished race.
    void setOutcomeObserver(std::function<void(const RaceOutcome &)> observer);
    // Keeps the rooms in a registry shared with other instances (the embedded one otherwise).
    void setRegistry(RoomRegistry &registry) { m_registry = &registry; }
    // Lets searching learners wait in a queue shared with other instances (nullptr: the one in
    // memory again).
    void setMatchmaking(Matchmaking *queue) { m_queue = queue ? queue : &m_memoryQueue; }
    // Opens a public room for learners a shared queue matched and seats them; returns its code.
    QString formMatched(std::vector<MatchEntry> members);
    const RoomContext &context() const { return m_context; }
    // A room code drawn at random, not claimed yet.
    QString drawCode();
    // Whether the peer's joins wait out a block for failed ones; tells it so when they do.
    bool refuseJoin(Peer &peer);
    // A join of the peer named no room it could enter.
    void joinFailed(Peer &peer) { m_joins.failed(peer.address()); }
    // Failed joins, to share their count with other instances.
    JoinGuard &joinGuard() { return m_joins; }

private:
    // A greeting waiting for the learner's points, and what the learner sent meanwhile.
    struct PendingGreeting {
        quint64 serial = 0;
        std::deque<WireMessage> held;
    };
    struct Place {
        QString token;
        QString room; // code, empty when not in a room
        bool queued = false;
    };

    void dispatch(Peer &peer, const WireMessage &message);
    // Runs work, logs a failure of the points store, drops rooms that closed.
    void guarded(const std::function<void()> &work);
    void greet(Peer &peer, const WireMessage &message);
    // The greeting once the learner's points are known.
    void greetWith(Peer &peer, std::string_view type, const Greeting &greeting, const PointsStore::Totals &totals);
    static QString leagueIn(const PointsStore::Totals &totals, const QString &statsKey);
    void leaveEverywhere(Peer &peer, const QString &token);
    QString formRoom(std::vector<MatchEntry> members);
    Room &newRoom(bool isPublic, const Greeting &opener);
    QString newCode();
    void seat(Peer &peer, Room &room, const Greeting &greeting, const QString &league);
    void forget(Peer *peer);
    void sendStats(Peer &peer, const PointsStore::Totals &totals);
    void dropClosedRooms();
    // Whether the peer's address has all the private rooms it may have open; tells it so.
    bool refuseRoom(Peer &peer);
    // Gives the memory of closed rooms back to the system, at most once a tick: a burst of rooms
    // must not leave the process at its peak.
    void giveBackMemory();
    // A room this instance took over from another, back from the registry.
    Room *restore(const QString &code);
    void saveTouched();

    RoomContext m_context;
    RandomSource m_random;
    MatchQueue m_memoryQueue;
    Matchmaking *m_queue = &m_memoryQueue;
    std::unordered_map<Peer *, Place> m_peers;
    std::map<QString, std::unique_ptr<Room>> m_rooms;
    std::map<QString, QString> m_tokenRooms; // token → code of its seat
    std::map<QString, QString> m_openedBy;   // code of a private room → the address that opened it
    std::unordered_map<QString, int> m_roomsOf; // address → private rooms it has open
    bool m_memoryToGive = false;
    qint64 m_gaveBackAt = 0;
    EmbeddedRoomRegistry m_embedded;
    RoomRegistry *m_registry = &m_embedded;
    std::set<QString> m_touched; // codes of rooms the current message or tick may have changed
    std::map<QString, quint64> m_saved; // the revision each room was last saved at
    int m_depth = 0;             // guarded work running, the outermost saves
    std::unordered_map<Peer *, PendingGreeting> m_greeting;
    quint64 m_nextGreeting = 1;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true); // answers after the hub are dropped
    JoinGuard m_joins;
    PointsBudget m_budget;
    ScheduledJob m_ticker;
};

} // namespace quendal::server
