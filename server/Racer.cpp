/*
 * Turns a racer into the JSON object sent to clients and back, with the same protocol keys both
 * ways. Values that may be missing are left out of the object instead of being written empty, and
 * fromJson() reads their absence as unset. resetRace() clears only what a race has produced.
 */
#include "server/Racer.h"

#include "server/WireMessage.h"

namespace quendal::server {

QJsonObject Racer::toJson() const
{
    namespace racer = protocol::racer;
    QJsonObject o{{latin1(racer::id), id},
                  {latin1(racer::name), name},
                  {latin1(racer::color), color},
                  {latin1(racer::lane), lane},
                  {latin1(racer::online), online},
                  {latin1(racer::progress), progress},
                  {latin1(racer::mistakes), mistakes},
                  {latin1(racer::crosses), crosses},
                  {latin1(racer::finished), finished},
                  {latin1(racer::left), left},
                  {latin1(racer::number), number}};
    // An empty league is left out and read back as empty, not as the default of a new Racer.
    if (!league.isEmpty())
        o.insert(latin1(racer::league), league);
    if (finish)
        o.insert(latin1(racer::finish), *finish);
    if (!build.isEmpty())
        o.insert(latin1(racer::build), build);
    if (!country.isEmpty())
        o.insert(latin1(racer::country), country);
    if (place)
        o.insert(latin1(racer::place), *place);
    return o;
}

// Nothing here fails: a key that is missing or of the wrong type gives an empty string, 0 or
// false, even for online, which starts as true in a new Racer.
Racer Racer::fromJson(const QJsonObject &o)
{
    namespace racer = protocol::racer;
    Racer r;
    r.id = o.value(latin1(racer::id)).toString();
    r.name = o.value(latin1(racer::name)).toString();
    r.color = o.value(latin1(racer::color)).toString();
    r.lane = o.value(latin1(racer::lane)).toInt();
    r.online = o.value(latin1(racer::online)).toBool();
    r.progress = o.value(latin1(racer::progress)).toInt();
    r.mistakes = o.value(latin1(racer::mistakes)).toInt();
    r.crosses = o.value(latin1(racer::crosses)).toInt();
    r.finished = o.value(latin1(racer::finished)).toBool();
    r.left = o.value(latin1(racer::left)).toBool();
    r.number = o.value(latin1(racer::number)).toInt();
    r.league = o.value(latin1(racer::league)).toString();
    r.build = o.value(latin1(racer::build)).toString();
    r.country = o.value(latin1(racer::country)).toString();
    if (o.contains(latin1(racer::finish)))
        r.finish = o.value(latin1(racer::finish)).toDouble();
    if (o.contains(latin1(racer::place)))
        r.place = o.value(latin1(racer::place)).toInt();
    return r;
}

// Identity, seat, online state, number and league stay as they are.
void Racer::resetRace()
{
    progress = mistakes = crosses = 0;
    finish.reset();
    finished = false;
    left = false;
    place.reset();
}

} // namespace quendal::server
