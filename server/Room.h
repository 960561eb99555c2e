#pragma once
// One race room: up to six seats, a host, a state (lobby, running, finished) and the race that
// runs in it. It relays the racers' messages, keeps a seat for a racer who lost the connection
// (the same token greeting again takes it back), hands the host role on, asks a client of a
// public room to build the race, and at the end of a race sends the results and the points.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include "server/Greeting.h"
#include "server/Peer.h"
#include "server/Racer.h"
#include "server/RoomContext.h"
#include "server/RoomSeats.h"
#include "server/WireMessage.h"

namespace quendal::server {

class Room {
public:
    enum class State { Lobby, Running, Finished };

    struct Entered {
        std::string_view error;    // an error code for the client, or empty
        Peer *replaced = nullptr;  // the seat's earlier connection, now forgotten
    };

    Room(QString code, bool isPublic, const Greeting &opener, const RoomContext &context);

    const QString &code() const { return m_code; }
    bool isPublic() const { return m_public; }
    State state() const { return m_state; }
    // Closed rooms are dropped by their owner; nobody can enter them.
    bool isClosed() const { return m_closed; }
    int seatCount() const { return m_seats.size(); }
    bool hasToken(const QString &token) const { return m_seats.byToken(token) != nullptr; }
    // The connection the token's seat has now, if any.
    Peer *peerOf(const QString &token) const
    {
        const RoomSeat *seat = m_seats.byToken(token);
        return seat ? seat->peer : nullptr;
    }

    // Seats a new racer ("create", "join", matchmaking) with its league in this room's stats key,
    // or gives a known token its seat back; sends the room to it and tells the others.
    Entered enter(Peer &peer, const Greeting &greeting, const QString &league);
    // The key the room's points are kept under.
    QString statsKey() const;
    // A public room asks one of its racers to build the race.
    void askBuilder();
    // A message of the racer on this connection ("newRace", "advance", "mistake", "vote",
    // "horn", "emoji", "leaveRace", "back", "endRace"); unknown peers and types change nothing.
    void handle(Peer &peer, const WireMessage &message);
    // "leave" (or a greeting elsewhere): the racer of the token gives up the seat.
    void leave(const QString &token);
    // The connection is gone; the seat waits for the racer to come back.
    void disconnect(Peer &peer);
    // Timeouts: builders that do not answer, racers offline too long, hosts away, empty rooms.
    void tick();

    const Racer *racer(const QString &id) const;
    // Counts the changes others could see: a room whose count stands need not be saved again.
    quint64 revision() const { return m_revision; }
    // Counts the race definitions the room had: a registry saves a definition once.
    quint64 definitionRevision() const { return m_definitionRevision; }

    // The room as another instance takes it over: seats, host, state and race, without
    // connections (every racer comes back by greeting the room again).
    QJsonObject snapshot() const;
    static std::unique_ptr<Room> restore(const QJsonObject &snapshot, const RoomContext &context);

private:
    void startRace(const QJsonObject &definition);
    void advance(RoomSeat &seat, const WireMessage &m);
    // Whether a person could have passed that many stations since the start.
    bool plausible(int progress) const;
    void apply(RoomSeat &seat, const ProgressClaim &claim);
    void applyHeld();
    void mistake(RoomSeat &seat, const WireMessage &m);
    void relay(RoomSeat &seat, const WireMessage &m);
    void checkEnd();
    // Someone finished and nobody still racing moved for the stated time.
    bool stalled(qint64 now) const;
    void finishRace();
    // The race's results once the store answered for every racer; the points go to the
    // connections they had at the finish.
    void publishResults(const RaceOutcome &outcome, const std::vector<quint64> &connected);
    // Drops the seat and tells the others.
    void removeSeat(const QString &id);
    void handOverHost();
    void close(std::string_view error);

    WireMessage roomMessage(const RoomSeat &seat) const;
    void broadcast(const WireMessage &m, const RoomSeat *except = nullptr);
    bool isOut(const RoomSeat &seat) const;
    QString stateName() const;

    QString m_code;
    bool m_public;
    QString m_lang, m_level, m_mode;
    int m_count;
    const RoomContext &m_context;
    RoomSeats m_seats;
    QString m_hostId;
    State m_state = State::Lobby;
    bool m_closed = false;
    int m_nextNumber = 1;
    quint64 m_attachments = 0;
    std::optional<QJsonObject> m_definition;
    int m_stations = 0; // of the race definition
    quint64 m_revision = 0;
    quint64 m_definitionRevision = 0;
    qint64 m_startedAtMs = 0; // wall
    qint64 m_startedMono = 0;
    int m_field = 0;
    // Public rooms: the racer asked to build, and until when.
    QString m_builderId;
    qint64 m_buildDeadline = 0;
    std::vector<QString> m_askedBuilders;
    qint64 m_emptySince = -1;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true); // answers after the room are dropped
};

} // namespace quendal::server
