/*
 * Reads and writes the learner's race identity directly in the settings, with no copy kept in the
 * object, which is why even the writing methods are const. The points of all levels and languages
 * sit in one map under one key, so they are read, replaced and removed as a whole.
 */
#include "app/race/client/RaceIdentity.h"

#include <QUuid>
#include <QVariantMap>

#include "app/foundation/settings/AppSettings.h"
#include "core/race/RaceIdentity.h"
#include "core/race/RaceLimits.h"

namespace quendal {
namespace {

QString key(const char *name) { return QString::fromLatin1(name); }

// A UUID as 36 upper-case characters, hyphens included.
QString newToken() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

// Accepts only these integer types; a double or a numeric string gives none, which makes
// storedStats() reject the whole map.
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

QString RaceIdentity::storedToken() const
{
    if (const std::optional<QString> token = m_settings.string(key(kTokenKey)))
        return *token;
    const QString token = newToken();
    m_settings.setValue(key(kTokenKey), token);
    return token;
}

void RaceIdentity::startAfresh() const
{
    // The token is overwritten, not removed, so the old one is gone at once; the removal below
    // takes the points of every level and language.
    m_settings.setValue(key(kTokenKey), newToken());
    m_settings.remove(key(kStatsKey));
}

QString RaceIdentity::storedCountry(const DeviceRegion &region) const
{
    // A missing and an empty choice count the same and fall through to the device's region. Only a
    // stored "ZZ" yields an empty result on purpose, and a stored "FR" comes back as it is.
    const QString chosen = m_settings.string(key(kCountryKey)).value_or(QString());
    if (!chosen.isEmpty())
        return chosen == QLatin1String("ZZ") ? QString() : chosen;
    return region.code();
}

QString RaceIdentity::statsKey(const QString &level, LearnLanguage language)
{
    return QString::fromStdString(raceStatsKey(level.toStdString(), language.rawValue().toStdString()));
}

RaceIdentity::Stats RaceIdentity::storedStats() const
{
    const QVariant stored = m_settings.value(key(kStatsKey));
    if (stored.typeId() != QMetaType::QVariantMap)
        return {};
    Stats stats;
    const QVariantMap map = stored.toMap();
    for (auto it = map.begin(); it != map.end(); ++it) {
        const std::optional<std::int64_t> value = integer(it.value());
        // All or nothing: one unreadable entry discards the others too, so no partial points are
        // returned.
        if (!value)
            return {};
        stats[it.key().toStdString()] = *value;
    }
    return stats;
}

std::int64_t RaceIdentity::storedPoints(const QString &level, LearnLanguage language) const
{
    const Stats stats = storedStats();
    const auto it = stats.find(statsKey(level, language).toStdString());
    return it == stats.end() ? 0 : it->second;
}

void RaceIdentity::storeStats(const Stats &stats) const
{
    QVariantMap map;
    // Stored as qlonglong, a type integer() accepts on reading. The new map replaces the old one,
    // so keys absent from `stats` are lost.
    for (const auto &[k, v] : stats)
        map.insert(QString::fromStdString(k), QVariant::fromValue<qlonglong>(v));
    m_settings.setValue(key(kStatsKey), map);
}

void RaceIdentity::storeAward(Stats &stats, const QString &level, std::int64_t total, LearnLanguage language) const
{
    // Changes the caller's map as well. It must already hold all points to be kept, because
    // storeStats() writes exactly this map.
    stats[raceAwardKey(level.toStdString(), language.rawValue().toStdString())] = total;
    storeStats(stats);
}

int RaceIdentity::storedStationCount() const
{
    bool ok = false;
    const qlonglong count = m_settings.value(key(kStationsKey), kDefaultStations).toLongLong(&ok);
    // A value that does not convert to a number, such as "abc", falls back to 10; one that
    // converts but lies out of range is clamped instead.
    return race::clampStationCount(ok ? count : kDefaultStations);
}

} // namespace quendal
