/*
 * Places child items in wrapped rows by handing their implicit sizes to FlowLayout and writing the
 * resulting points back. Changes to the children, the width, the spacing or the direction reach
 * relayout() through relayoutIfComplete(), which does nothing until the component is complete;
 * componentComplete() then makes the first pass. Each pass ends by setting the item's own implicit
 * size, so a parent can follow what the rows need.
 */
#include "app/freespeech/FlowLayoutItem.h"

#include "core/layout/FlowLayout.h"

namespace quendal {

FlowLayoutItem::FlowLayoutItem(QQuickItem *parent) : QQuickItem(parent) {}

// The base destructor lets the children go, and they report hiding: by then this is no longer a
// flow layout, so it must not hear them.
FlowLayoutItem::~FlowLayoutItem()
{
    for (QQuickItem *child : childItems())
        disconnect(child, nullptr, this, nullptr);
}

void FlowLayoutItem::setSpacing(qreal spacing)
{
    if (qFuzzyCompare(spacing, m_spacing))
        return;
    m_spacing = spacing;
    emit spacingChanged();
    relayoutIfComplete();
}

void FlowLayoutItem::setLayoutDirection(Qt::LayoutDirection direction)
{
    if (direction == m_layoutDirection)
        return;
    m_layoutDirection = direction;
    emit layoutDirectionChanged();
    relayoutIfComplete();
}

void FlowLayoutItem::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemChildAddedChange) {
        watch(data.item);
        relayoutIfComplete();
    } else if (change == ItemChildRemovedChange) {
        disconnect(data.item, nullptr, this, nullptr);
        relayoutIfComplete();
    }
    QQuickItem::itemChange(change, data);
}

void FlowLayoutItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The height has no part in the wrapping, so a change of height alone needs no new pass.
    if (!qFuzzyCompare(newGeometry.width(), oldGeometry.width()))
        relayoutIfComplete();
}

void FlowLayoutItem::componentComplete()
{
    QQuickItem::componentComplete();
    relayout();
}

void FlowLayoutItem::watch(QQuickItem *child)
{
    connect(child, &QQuickItem::implicitWidthChanged, this, &FlowLayoutItem::relayoutIfComplete);
    connect(child, &QQuickItem::implicitHeightChanged, this, &FlowLayoutItem::relayoutIfComplete);
    connect(child, &QQuickItem::visibleChanged, this, &FlowLayoutItem::relayoutIfComplete);
}

void FlowLayoutItem::relayoutIfComplete()
{
    if (isComponentComplete())
        relayout();
}

void FlowLayoutItem::relayout()
{
    // Sizing a child may make it report a new implicit size: that change is laid out already.
    if (m_laying)
        return;
    m_laying = true;
    std::vector<QQuickItem *> placed;
    std::vector<FlowSize> sizes;
    for (QQuickItem *child : childItems()) {
        const FlowSize size{child->implicitWidth(), child->implicitHeight()};
        // A visible child is left out only when it has neither width nor height; one of 0 by 8
        // still takes a place. placed and sizes grow together, so an index means the same child in
        // both.
        if (!child->isVisible() || (size.width <= 0 && size.height <= 0))
            continue;
        placed.push_back(child);
        sizes.push_back(size);
    }
    const FlowLayout flow(m_spacing, m_layoutDirection == Qt::RightToLeft);
    const std::optional<double> offered = width() > 0 ? std::optional<double>(width()) : std::nullopt;
    const FlowSize needed = flow.sizeThatFits(offered, sizes);
    const std::vector<FlowPoint> points = flow.placeSubviews({0, 0, needed.width, needed.height}, sizes);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        placed[i]->setPosition({points[i].x, points[i].y});
        placed[i]->setSize({sizes[i].width, sizes[i].height});
    }
    // Still under m_laying: without a width of its own the item takes the implicit one, and the
    // geometry change that follows would otherwise start a second pass inside this one.
    setImplicitSize(needed.width, needed.height);
    m_laying = false;
}

} // namespace quendal
