#pragma once
// A room's seats in the order they were taken: found by connection, token or racer id, with the
// colour and lane a new racer gets. Pointers to seats hold until the next add or drop.
#include <vector>

#include <QJsonArray>
#include <QString>

#include "server/RoomSeat.h"

namespace quendal::server {

class RoomSeats {
public:
    RoomSeat *byPeer(const Peer &peer);
    RoomSeat *byToken(const QString &token);
    const RoomSeat *byToken(const QString &token) const;
    RoomSeat *byId(const QString &id);
    const RoomSeat *byId(const QString &id) const;

    // The first car colour and the lowest lane no seat has.
    QString freeColor() const;
    int freeLane() const;

    RoomSeat &add(RoomSeat seat);
    void drop(const QString &id);
    // Racers who left the room during a race.
    void dropGone();

    bool empty() const { return m_seats.empty(); }
    int size() const { return int(m_seats.size()); }
    // Whether some seat has a connection.
    bool anyOnline() const;
    // Whether every seat left the room during a race (true when there is none).
    bool allGone() const;

    // Every racer, as the protocol lists them.
    QJsonArray players() const;

    std::vector<RoomSeat>::iterator begin() { return m_seats.begin(); }
    std::vector<RoomSeat>::iterator end() { return m_seats.end(); }
    std::vector<RoomSeat>::const_iterator begin() const { return m_seats.begin(); }
    std::vector<RoomSeat>::const_iterator end() const { return m_seats.end(); }
    // By index, for loops whose step may drop seats.
    RoomSeat &operator[](int i) { return m_seats[std::size_t(i)]; }

private:
    std::vector<RoomSeat> m_seats;
};

} // namespace quendal::server
