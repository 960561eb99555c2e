#pragma once
// One seat of a race room: the racer others see, the token that holds the seat, and the
// connection it has now (none while the racer is away).
#include <optional>

#include <QJsonObject>
#include <QString>

#include "server/Peer.h"
#include "server/Racer.h"

namespace quendal::server {

// What an "advance" claims, kept until a person could have got that far.
struct ProgressClaim {
    int progress = 0;
    std::optional<int> mistakes;
    std::optional<int> crosses;
};

struct RoomSeat {
    Racer racer;
    std::optional<ProgressClaim> held;
    QString token;
    Peer *peer = nullptr;
    // Which attachment of a connection this is: a connection made later can sit at the
    // address of one that is gone, so the pointer alone does not tell them apart.
    quint64 attachment = 0;
    qint64 offlineSince = 0; // monotonic ms
    qint64 movedAt = 0;      // monotonic ms of the racer's last advance or mistake in the race
    bool gone = false;       // left the room during a race; dropped when it ends
    bool inRace = false;
    bool timedOut = false;   // offline beyond the grace: out of the running race

    // The seat as another instance takes it over: without its connection.
    QJsonObject toJson() const;
    // The seat of toJson(), offline since `nowMono`.
    static RoomSeat fromJson(const QJsonObject &json, qint64 nowMono);
};

} // namespace quendal::server
