#pragma once
// A picture that fills its box, cropped rather than letter-boxed, with its top corners rounded to
// the card it heads (or all four), optionally with less colour. A picture that cannot be read leaves the box
// empty. Drawn with QPainter, so it looks the same on every scene-graph backend. It is decoded
// before it is first drawn, at the size it is drawn (a JPEG then decodes a fraction of its pixels).
#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace quendal {

class CardPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // A file or resource ("qrc:/resources/lang-de.jpg").
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    // The radius of the two top corners.
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // The radius of the two bottom corners (square by default: the card's text follows).
    Q_PROPERTY(qreal bottomRadius READ bottomRadius WRITE setBottomRadius NOTIFY radiusChanged)
    // 1 keeps the colours, 0 gives grey.
    Q_PROPERTY(qreal saturation READ saturation WRITE setSaturation NOTIFY saturationChanged)
    // Whether the source is a picture that can be read.
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)

public:
    explicit CardPicture(QQuickItem *parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    qreal bottomRadius() const { return m_bottomRadius; }
    void setBottomRadius(qreal radius);
    qreal saturation() const { return m_saturation; }
    void setSaturation(qreal saturation);
    bool loaded() const { return m_readable; }

    void paint(QPainter *painter) override;

protected:
    void updatePolish() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

signals:
    void sourceChanged();
    void radiusChanged();
    void saturationChanged();
    void loadedChanged();

private:
    QString path() const;
    // The size the picture is to be decoded at to fill the box in device pixels; empty for the
    // whole picture.
    QSize wantedSize() const;
    void setReadable(bool readable);
    void updateShown();

    QUrl m_source;
    bool m_readable = false;
    // The picture's own size; m_image holds it decoded at the size last wanted (null: not yet).
    QSize m_fullSize;
    QImage m_image;
    QImage m_shown;
    qreal m_radius = 0;
    qreal m_bottomRadius = 0;
    qreal m_saturation = 1;
};

} // namespace quendal
