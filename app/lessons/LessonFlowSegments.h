#pragma once
// The rows of a progress header (the lesson's steps, the unit's blocks): one per key, "done"
// before the position, "current" at it and "later" after it.
#include <QList>
#include <QStringList>
#include <QVariantMap>

namespace quendal {

inline QList<QVariantMap> progressSegments(const QStringList &keys, int position)
{
    QList<QVariantMap> rows;
    for (int i = 0; i < keys.size(); ++i) {
        const QString state = i < position ? QStringLiteral("done")
            : i == position                ? QStringLiteral("current")
                                           : QStringLiteral("later");
        rows.append({{"key", keys[i]}, {"mark", state}});
    }
    return rows;
}

} // namespace quendal
