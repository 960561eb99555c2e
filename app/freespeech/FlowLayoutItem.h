#pragma once
// The wrapping layout as a Qt Quick item: it places its children in reading order (from the
// right when `layoutDirection` is Qt.RightToLeft) at their implicit size and wraps at its width (320 while it has none); its implicit height is what the rows
// need. Like Qt's positioners it leaves out children that are hidden or have no size (a
// Repeater among them).
//
//   FlowLayout { width: parent.width; spacing: 6; Repeater { model: words; Chip {} } }
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace quendal {

class FlowLayoutItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(FlowLayout)
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged FINAL)
    Q_PROPERTY(Qt::LayoutDirection layoutDirection READ layoutDirection WRITE setLayoutDirection NOTIFY
                   layoutDirectionChanged FINAL)

public:
    explicit FlowLayoutItem(QQuickItem *parent = nullptr);
    ~FlowLayoutItem() override;

    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);
    Qt::LayoutDirection layoutDirection() const { return m_layoutDirection; }
    void setLayoutDirection(Qt::LayoutDirection direction);

signals:
    void spacingChanged();
    void layoutDirectionChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void componentComplete() override;

private:
    void watch(QQuickItem *child);
    void relayoutIfComplete();
    void relayout();

    qreal m_spacing = 0;
    Qt::LayoutDirection m_layoutDirection = Qt::LeftToRight;
    bool m_laying = false;
};

} // namespace quendal
