#include "app/race/client/RaceIdentity.h"

#include <QUuid>
#include <QVariantMap>

#include "app/foundation/settings/AppSettings.h"
#include "core/race/RaceIdentity.h"
#include "core/race/RaceLimits.h"

namespace quendal {
namespace {

QString key(const char *name) { return QString::fromLatin1(name); }

QString newToken() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

std::optional<std::int64_t> integer(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return v.toLongLong();
    default:
        return std::nullopt;
    }
}

} // namespace

QString RaceIdentity::storedToken()
{
    if (const std::optional<QString> token = GlobalSettings::string(key(kTokenKey)))
        return *token;
    const QString token = newToken();
    GlobalSettings::setValue(key(kTokenKey), token);
    return token;
}

void RaceIdentity::startAfresh()
{
    GlobalSettings::setValue(key(kTokenKey), newToken());
    GlobalSettings::remove(key(kStatsKey));
}

QString RaceIdentity::storedCountry(const DeviceRegion &region)
{
    const QString chosen = GlobalSettings::string(key(kCountryKey)).value_or(QString());
    if (!chosen.isEmpty())
        return chosen == QLatin1String("ZZ") ? QString() : chosen;
    return region.code();
}

QString RaceIdentity::statsKey(const QString &level, LearnLanguage language)
{
    return QString::fromStdString(raceStatsKey(level.toStdString(), language.rawValue().toStdString()));
}

RaceIdentity::Stats RaceIdentity::storedStats()
{
    const QVariant stored = GlobalSettings::value(key(kStatsKey));
    if (stored.typeId() != QMetaType::QVariantMap)
        return {};
    Stats stats;
    const QVariantMap map = stored.toMap();
    for (auto it = map.begin(); it != map.end(); ++it) {
        const std::optional<std::int64_t> value = integer(it.value());
        if (!value)
            return {};
        stats[it.key().toStdString()] = *value;
    }
    return stats;
}

std::int64_t RaceIdentity::storedPoints(const QString &level, LearnLanguage language)
{
    const Stats stats = storedStats();
    const auto it = stats.find(statsKey(level, language).toStdString());
    return it == stats.end() ? 0 : it->second;
}

void RaceIdentity::storeStats(const Stats &stats)
{
    QVariantMap map;
    for (const auto &[k, v] : stats)
        map.insert(QString::fromStdString(k), QVariant::fromValue<qlonglong>(v));
    GlobalSettings::setValue(key(kStatsKey), map);
}

void RaceIdentity::storeAward(Stats &stats, const QString &level, std::int64_t total, LearnLanguage language)
{
    stats[raceAwardKey(level.toStdString(), language.rawValue().toStdString())] = total;
    storeStats(stats);
}

int RaceIdentity::storedStationCount()
{
    bool ok = false;
    const qlonglong count = GlobalSettings::value(key(kStationsKey), kDefaultStations).toLongLong(&ok);
    return race::clampStationCount(ok ? count : kDefaultStations);
}

} // namespace quendal
