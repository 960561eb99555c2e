#pragma once
// A region of the world map as a picture: the part of the map that shows the region in this
// item's proportions (or `ratio`'s), drawn to fill the item (kept in proportion, overflow cut
// off) or stretched to it, optionally inside a circle and with lowered colour saturation. Where
// the map gives no picture (no map picture, or `region` names no region kind) the item is filled
// with `fallbackColor`, or left empty when that is transparent.
#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "core/worldmap/WorldMapGeometry.h"

namespace quendal {

class WorldMapPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // A region kind's raw value ("lake").
    Q_PROPERTY(QString region READ region WRITE setRegion NOTIFY regionChanged)
    // The frame's width ÷ height the cut is made for; 0: this item's own.
    Q_PROPERTY(qreal ratio READ ratio WRITE setRatio NOTIFY ratioChanged)
    Q_PROPERTY(qreal saturation READ saturation WRITE setSaturation NOTIFY saturationChanged)
    Q_PROPERTY(bool circular READ circular WRITE setCircular NOTIFY circularChanged)
    // Rounds the two top corners (a picture heading a rounded card).
    Q_PROPERTY(qreal topRadius READ topRadius WRITE setTopRadius NOTIFY topRadiusChanged)
    Q_PROPERTY(qreal bottomRadius READ bottomRadius WRITE setBottomRadius NOTIFY bottomRadiusChanged)
    // A built-in picture by file name ("header-sounds.jpg") drawn instead of a map region.
    Q_PROPERTY(QString resourceName READ resourceName WRITE setResourceName NOTIFY resourceNameChanged)
    // Stretch the cut to the item exactly instead of filling in proportion.
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch NOTIFY stretchChanged)
    Q_PROPERTY(QColor fallbackColor READ fallbackColor WRITE setFallbackColor NOTIFY fallbackColorChanged)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY pictureChanged)

public:
    explicit WorldMapPicture(QQuickItem *parent = nullptr);

    QString region() const { return m_region; }
    void setRegion(const QString &region);
    qreal ratio() const { return m_ratio; }
    void setRatio(qreal ratio);
    qreal saturation() const { return m_saturation; }
    void setSaturation(qreal saturation);
    bool circular() const { return m_circular; }
    void setCircular(bool circular);
    qreal topRadius() const { return m_topRadius; }
    void setTopRadius(qreal radius);
    qreal bottomRadius() const { return m_bottomRadius; }
    void setBottomRadius(qreal radius);
    QString resourceName() const { return m_resourceName; }
    void setResourceName(const QString &name);
    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch);
    QColor fallbackColor() const { return m_fallbackColor; }
    void setFallbackColor(const QColor &color);
    bool hasPicture() const { return !m_picture.isNull(); }

    // The frame ratio the cut is made for.
    qreal effectiveRatio() const;
    // The map rectangle shown; the whole map when the region names no region kind.
    MapRect cropRect() const;

    void paint(QPainter *painter) override;


signals:
    void regionChanged();
    void ratioChanged();
    void saturationChanged();
    void circularChanged();
    void topRadiusChanged();
    void bottomRadiusChanged();
    void resourceNameChanged();
    void stretchChanged();
    void fallbackColorChanged();
    void pictureChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    // Cuts the picture again when what it depends on changed.
    void refresh();

    QString m_region;
    qreal m_ratio = 0;
    qreal m_saturation = 1;
    bool m_circular = false;
    qreal m_topRadius = 0;
    qreal m_bottomRadius = 0;
    QString m_resourceName;
    bool m_stretch = false;
    QColor m_fallbackColor = Qt::transparent;
    QImage m_picture; // the cut, saturation applied
};

} // namespace quendal
