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

void Racer::resetRace()
{
    progress = mistakes = crosses = 0;
    finish.reset();
    finished = false;
    left = false;
    place.reset();
}

} // namespace quendal::server
