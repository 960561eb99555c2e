/*
 * Builds one row per zone kind from the learned share of each region and the current day streak.
 * Both setters ignore an equal value; otherwise they store it, signal it and have refresh()
 * rebuild all rows. The night row is drawn from the streak, the others from the share map under
 * the kind's raw text.
 */
#include "app/learn/DayCount.h"
#include "app/learn/RegionProgressModel.h"

#include <algorithm>
#include <cmath>

#include "app/learn/RegionNames.h"
#include "app/ui/ControlMetrics.h"

namespace quendal {

namespace {

// Cut towards zero, but 0.29 is 29 percent although 0.29 × 100 comes out a hair below 29.
long long wholePercent(double value) { return static_cast<long long>(std::trunc(value * 100 + 1e-9)); }

} // namespace

RegionProgressModel::RegionProgressModel(QObject *parent)
    : QObject(parent), m_rows({"kind", "name", "night", "value", "active", "figure", "accessibleLabel"}, "kind")
{
    // Fills the rows at once, so they exist before any share or streak is set.
    refresh();
}

void RegionProgressModel::setShare(const QVariantMap &share)
{
    if (share == m_share)
        return;
    m_share = share;
    emit shareChanged();
    refresh();
}

void RegionProgressModel::setStreak(int streak)
{
    if (streak == m_streak)
        return;
    m_streak = streak;
    emit streakChanged();
    refresh();
}

void RegionProgressModel::refresh()
{
    QList<QVariantMap> rows;
    for (const ZoneKind kind : kAllZoneKinds) {
        const QString raw = rawText(kind);
        const QString name = regionName(kind);
        const bool night = kind == ZoneKind::night;
        double value = m_share.value(raw, 0.0).toDouble();
        // NaN would pass through std::clamp unchanged and cannot be cast to a whole number, so it
        // counts as 0, as does infinity.
        if (!std::isfinite(value))
            value = 0;
        QVariantMap row{{"kind", raw}, {"name", name}, {"night", night}};
        // The night ring is either full or empty: a streak of 3 gives value 1.0, "3 d" and "3 days
        // in a row". For the others "active" uses the share before clamping, so 0 stays inactive
        // although its ring gets 0.001.
        if (night) {
            row.insert({{"value", m_streak > 0 ? 1.0 : 0.0},
                        {"active", m_streak > 0},
                        {"figure", QStringLiteral("%1 d").arg(m_streak)},
                        {"accessibleLabel", QStringLiteral("%1: %2 in a row").arg(name, dayCount(m_streak))}});
        } else {
            // A dot of arc even at 0, so the ring shows where it starts.
            row.insert({{"value", std::clamp(value, 0.001, 1.0)},
                        {"active", value > 0},
                        {"figure", percentText(value)},
                        {"accessibleLabel", QStringLiteral("%1: %2 percent learned")
                                                .arg(name)
                                                .arg(wholePercent(value))}});
        }
        rows.append(row);
    }
    m_rows.setRows(rows);
}

} // namespace quendal
