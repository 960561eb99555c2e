/*
 * Keeps the seats in one vector and searches it from the front for each lookup. The lookups return
 * pointers into that vector, or null when nothing matches, so a pointer must be fetched again
 * after a seat is added or dropped. Free colours and lanes are worked out from the seats
 * themselves, so dropping a seat frees both with no further bookkeeping.
 */
#include "server/RoomSeats.h"

#include <algorithm>

namespace quendal::server {

RoomSeat *RoomSeats::byPeer(const Peer &peer)
{
    // Seats without a connection hold null here and so match no peer.
    const auto it = std::find_if(m_seats.begin(), m_seats.end(), [&](const RoomSeat &s) { return s.peer == &peer; });
    return it == m_seats.end() ? nullptr : &*it;
}

RoomSeat *RoomSeats::byToken(const QString &token)
{
    const auto it = std::find_if(m_seats.begin(), m_seats.end(), [&](const RoomSeat &s) { return s.token == token; });
    return it == m_seats.end() ? nullptr : &*it;
}

// The cast lets both versions share one search, which changes nothing.
const RoomSeat *RoomSeats::byToken(const QString &token) const { return const_cast<RoomSeats *>(this)->byToken(token); }

RoomSeat *RoomSeats::byId(const QString &id)
{
    const auto it = std::find_if(m_seats.begin(), m_seats.end(), [&](const RoomSeat &s) { return s.racer.id == id; });
    return it == m_seats.end() ? nullptr : &*it;
}

const RoomSeat *RoomSeats::byId(const QString &id) const { return const_cast<RoomSeats *>(this)->byId(id); }

QString RoomSeats::freeColor() const
{
    for (const char *color : kRacerColors) {
        const QString name = QLatin1String(color);
        if (std::none_of(m_seats.begin(), m_seats.end(), [&](const RoomSeat &s) { return s.racer.color == name; }))
            return name;
    }
    // With every colour taken, the first one is given out twice.
    return QLatin1String(kRacerColors[0]);
}

// The loop ends because n seats block at most n lanes: with 0, 1 and 3 taken it returns 2.
int RoomSeats::freeLane() const
{
    for (int lane = 0;; ++lane)
        if (std::none_of(m_seats.begin(), m_seats.end(), [&](const RoomSeat &s) { return s.racer.lane == lane; }))
            return lane;
}

RoomSeat &RoomSeats::add(RoomSeat seat)
{
    m_seats.push_back(std::move(seat));
    return m_seats.back();
}

void RoomSeats::drop(const QString &id)
{
    std::erase_if(m_seats, [&](const RoomSeat &s) { return s.racer.id == id; });
}

void RoomSeats::dropGone()
{
    std::erase_if(m_seats, [](const RoomSeat &s) { return s.gone; });
}

bool RoomSeats::anyOnline() const
{
    return std::any_of(m_seats.begin(), m_seats.end(), [](const RoomSeat &s) { return s.peer != nullptr; });
}

bool RoomSeats::allGone() const
{
    return std::all_of(m_seats.begin(), m_seats.end(), [](const RoomSeat &s) { return s.gone; });
}

QJsonArray RoomSeats::players() const
{
    QJsonArray out;
    for (const RoomSeat &seat : m_seats)
        out.append(seat.racer.toJson());
    return out;
}

} // namespace quendal::server
