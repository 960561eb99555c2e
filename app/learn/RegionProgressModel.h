#pragma once
// The row of the six map regions with the learner's progress: for the landscape regions the
// share of their world's words learned, for the night village the streak. RegionProgressRow.qml
// lays it out. UI thread only.
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/lists/RecordListModel.h"

namespace quendal {

class RegionProgressModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Region raw value → share learned (0…1); a missing region counts as 0.
    Q_PROPERTY(QVariantMap share READ share WRITE setShare NOTIFY shareChanged)
    Q_PROPERTY(int streak READ streak WRITE setStreak NOTIFY streakChanged)
    // Rows in region order: kind, name, night, value (the ring's arc, 0…1), active, figure
    // ("38%", "5 d"), accessibleLabel.
    Q_PROPERTY(quendal::RecordListModel *rows READ rows CONSTANT)
    Q_PROPERTY(qreal inactiveSaturation READ inactiveSaturation CONSTANT)

public:
    // The saturation of a region the learner has not started.
    static constexpr double kInactiveSaturation = 0.55;

    explicit RegionProgressModel(QObject *parent = nullptr);

    QVariantMap share() const { return m_share; }
    void setShare(const QVariantMap &share);
    int streak() const { return m_streak; }
    void setStreak(int streak);
    RecordListModel *rows() { return &m_rows; }
    static qreal inactiveSaturation() { return kInactiveSaturation; }

signals:
    void shareChanged();
    void streakChanged();

private:
    void refresh();

    QVariantMap m_share;
    int m_streak = 0;
    RecordListModel m_rows;
};

} // namespace quendal
