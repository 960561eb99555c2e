#pragma once
// One section of the road list (a header over rows), and one row of it: a road with its symbol,
// tint ("accent", "secondary", "green", "yellow" or "indigo"), title, subtitle, word count, road
// id, own-road id (empty for the built-in roads) and the best stars of a finished road (-1 while
// it was never finished).
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/values/VariantList.h"

namespace quendal {

struct RoadListRow {
    Q_GADGET
    QML_VALUE_TYPE(roadListRow)
    Q_PROPERTY(QString symbol MEMBER symbol FINAL)
    Q_PROPERTY(QString tint MEMBER tint FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString subtitle MEMBER subtitle FINAL)
    Q_PROPERTY(int words MEMBER words FINAL)
    Q_PROPERTY(QString roadId MEMBER roadId FINAL)
    Q_PROPERTY(QString ownId MEMBER ownId FINAL)
    Q_PROPERTY(int stars MEMBER stars FINAL)

public:
    QString symbol;
    QString tint;
    QString title;
    QString subtitle;
    int words = 0;
    QString roadId;
    QString ownId;
    int stars = -1;

    friend bool operator==(const RoadListRow &, const RoadListRow &) = default;
};

struct RoadListSection {
    Q_GADGET
    QML_VALUE_TYPE(roadListSection)
    Q_PROPERTY(QString header MEMBER header FINAL)
    // The "My roads" section, whose rows can be edited and deleted.
    Q_PROPERTY(bool ownRoads MEMBER ownRoads FINAL)
    // The rows as QML lists them (each a roadListRow).
    Q_PROPERTY(QVariantList rows READ rowValues FINAL)
    Q_PROPERTY(int count READ count FINAL)

public:
    QString header;
    bool ownRoads = false;
    QList<RoadListRow> rows;

    QVariantList rowValues() const { return variantList(rows); }
    int count() const { return int(rows.size()); }

    friend bool operator==(const RoadListSection &, const RoadListSection &) = default;
};

} // namespace quendal
