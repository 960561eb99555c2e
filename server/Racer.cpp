#include "server/Racer.h"

namespace quendal::server {

QJsonObject Racer::toJson() const
{
    QJsonObject o{{QStringLiteral("id"), id},
                  {QStringLiteral("name"), name},
                  {QStringLiteral("color"), color},
                  {QStringLiteral("lane"), lane},
                  {QStringLiteral("online"), online},
                  {QStringLiteral("progress"), progress},
                  {QStringLiteral("mistakes"), mistakes},
                  {QStringLiteral("crosses"), crosses},
                  {QStringLiteral("finished"), finished},
                  {QStringLiteral("left"), left},
                  {QStringLiteral("number"), number}};
    if (!league.isEmpty())
        o.insert(QStringLiteral("league"), league);
    if (finish)
        o.insert(QStringLiteral("finish"), *finish);
    if (!build.isEmpty())
        o.insert(QStringLiteral("build"), build);
    if (!country.isEmpty())
        o.insert(QStringLiteral("country"), country);
    if (place)
        o.insert(QStringLiteral("place"), *place);
    return o;
}

Racer Racer::fromJson(const QJsonObject &o)
{
    Racer r;
    r.id = o.value(QLatin1String("id")).toString();
    r.name = o.value(QLatin1String("name")).toString();
    r.color = o.value(QLatin1String("color")).toString();
    r.lane = o.value(QLatin1String("lane")).toInt();
    r.online = o.value(QLatin1String("online")).toBool();
    r.progress = o.value(QLatin1String("progress")).toInt();
    r.mistakes = o.value(QLatin1String("mistakes")).toInt();
    r.crosses = o.value(QLatin1String("crosses")).toInt();
    r.finished = o.value(QLatin1String("finished")).toBool();
    r.left = o.value(QLatin1String("left")).toBool();
    r.number = o.value(QLatin1String("number")).toInt();
    r.league = o.value(QLatin1String("league")).toString();
    r.build = o.value(QLatin1String("build")).toString();
    r.country = o.value(QLatin1String("country")).toString();
    if (o.contains(QLatin1String("finish")))
        r.finish = o.value(QLatin1String("finish")).toDouble();
    if (o.contains(QLatin1String("place")))
        r.place = o.value(QLatin1String("place")).toInt();
    return r;
}

void Racer::resetRace()
{
    progress = mistakes = crosses = 0;
    finish.reset();
    finished = false;
    left = false;
    place.reset();
}

} // namespace quendal::server
