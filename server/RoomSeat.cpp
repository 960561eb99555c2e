/*
 * Writes a seat as JSON and rebuilds it for another instance; the held claim, the attachment and
 * both monotonic times are not carried over.
 */
#include "server/RoomSeat.h"

namespace quendal::server {

QJsonObject RoomSeat::toJson() const
{
    return QJsonObject{{"racer", racer.toJson()}, {"token", token}, {"gone", gone}, {"inRace", inRace}, {"out", timedOut}};
}

RoomSeat RoomSeat::fromJson(const QJsonObject &json, qint64 nowMono)
{
    RoomSeat seat;
    seat.racer = Racer::fromJson(json.value("racer").toObject());
    seat.racer.online = false;
    seat.token = json.value("token").toString();
    seat.gone = json.value("gone").toBool();
    seat.inRace = json.value("inRace").toBool();
    seat.timedOut = json.value("out").toBool();
    // Monotonic readings of two machines cannot be compared, so the offline wait starts afresh
    // from this instance's clock.
    seat.offlineSince = nowMono;
    seat.movedAt = nowMono; // its racers get the whole wait again on the new instance
    return seat;
}

} // namespace quendal::server
