/*
 * Draws one textured rectangle as a strip of four vertices. Position, size, anchor, rotation and
 * source are worked into the vertices, while colour, alpha and tint live in the material. The
 * setters compare with the stored values first and mark only the part that changed, so an
 * unchanged sprite costs the renderer no update.
 */
#include "app/scene/TintSprite.h"

#include <cmath>

namespace quendal {

namespace {

float distance(const TintSprite::Vec4 &a, const TintSprite::Vec4 &b)
{
    float sum = 0;
    for (std::size_t i = 0; i < 4; ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum);
}

} // namespace

TintSprite::TintSprite(TintMaterial::Blend blend)
    : m_geometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 4), m_material(blend)
{
    m_geometry.setDrawingMode(QSGGeometry::DrawTriangleStrip);
    setGeometry(&m_geometry);
    setMaterial(&m_material);
    rebuildGeometry();
}

// A new source means new texture coordinates, hence the rebuild; a new texture alone leaves the
// vertices as they are.
void TintSprite::setTexture(QSGTexture *texture, const QRectF &normalizedSource)
{
    if (texture != m_material.texture()) {
        m_material.setTexture(texture);
        markDirty(DirtyMaterial);
    }
    if (normalizedSource != m_source) {
        m_source = normalizedSource;
        rebuildGeometry();
    }
}

void TintSprite::setQuad(QPointF position, QSizeF size, QPointF anchor, double rotation)
{
    if (position == m_position && size == m_size && anchor == m_anchor && rotation == m_rotation)
        return;
    m_position = position;
    m_size = size;
    m_anchor = anchor;
    m_rotation = rotation;
    rebuildGeometry();
}

void TintSprite::setColour(const Vec4 &rgb, float blendFactor)
{
    const Vec4 colour{rgb[0], rgb[1], rgb[2], blendFactor};
    if (colour != m_material.colour) {
        m_material.colour = colour;
        markDirty(DirtyMaterial);
    }
}

void TintSprite::setAlpha(float alpha)
{
    if (alpha != m_material.alpha) {
        m_material.alpha = alpha;
        markDirty(DirtyMaterial);
    }
}

// Compares with the value last stored, not last passed, so slow drift is not lost: with steps of
// 0.6 of the threshold in one direction, the first is skipped and the second, at 1.2, is stored.
// Light and fog are judged separately.
void TintSprite::setTint(const Vec4 &light, const Vec4 &fog, float fogAmount)
{
    const Vec4 lightValue{light[0], light[1], light[2], 1};
    const Vec4 fogValue{fog[0], fog[1], fog[2], fogAmount};
    bool changed = false;
    if (distance(lightValue, m_material.light) > kTintThreshold) {
        m_material.light = lightValue;
        changed = true;
    }
    if (distance(fogValue, m_material.fog) > kTintThreshold) {
        m_material.fog = fogValue;
        changed = true;
    }
    if (changed)
        markDirty(DirtyMaterial);
}

void TintSprite::rebuildGeometry()
{
    const double c = std::cos(m_rotation);
    const double s = std::sin(m_rotation);
    const double w = m_size.width();
    const double h = m_size.height();
    // Takes a corner as fractions of the size and turns it about the anchor. With position (100,
    // 50), size 40 by 20, anchor (0.5, 1) and no rotation, (0, 0) gives (80, 30) and (1, 1) gives
    // (120, 50).
    const auto corner = [&](double fx, double fy) {
        const double x = (fx - m_anchor.x()) * w;
        const double y = (fy - m_anchor.y()) * h;
        return QPointF(m_position.x() + x * c - y * s, m_position.y() + x * s + y * c);
    };
    QSGGeometry::TexturedPoint2D *v = m_geometry.vertexDataAsTexturedPoint2D();
    // The strip order gives the triangles tl, bl, tr and bl, tr, br. A source of negative width
    // has left beyond right, which mirrors the picture without moving the corners.
    const QPointF tl = corner(0, 0), bl = corner(0, 1), tr = corner(1, 0), br = corner(1, 1);
    v[0].set(float(tl.x()), float(tl.y()), float(m_source.left()), float(m_source.top()));
    v[1].set(float(bl.x()), float(bl.y()), float(m_source.left()), float(m_source.bottom()));
    v[2].set(float(tr.x()), float(tr.y()), float(m_source.right()), float(m_source.top()));
    v[3].set(float(br.x()), float(br.y()), float(m_source.right()), float(m_source.bottom()));
    // The vertices were written in place, which the scene graph does not notice by itself.
    markDirty(DirtyGeometry);
}

} // namespace quendal
