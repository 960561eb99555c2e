#pragma once
// A sprite of a sprite scene as a scene graph node: a textured quad placed by position, size,
// anchor and rotation, drawn with its own TintMaterial. The tint (light and fog) changes the
// material only when a colour moves by more than 0.004, so drifting colours do not re-upload
// every frame. Render thread (or the GUI thread while it is blocked for a sync), like any node.
#include <array>

#include <QPointF>
#include <QRectF>
#include <QSGGeometry>
#include <QSGGeometryNode>
#include <QSizeF>

#include "app/scene/TintMaterial.h"

namespace quendal {

class TintSprite final : public QSGGeometryNode {
public:
    using Vec4 = TintMaterial::Vec4;
    // Changes of a tint colour up to this distance are ignored.
    static constexpr float kTintThreshold = 0.004f;

    explicit TintSprite(TintMaterial::Blend blend = TintMaterial::Blend::normal);

    // The texture and the part of it to draw (normalised coordinates). Never null: a colour
    // sprite takes a plain white texture.
    void setTexture(QSGTexture *texture, const QRectF &normalizedSource = QRectF(0, 0, 1, 1));
    QSGTexture *texture() const { return m_material.texture(); }
    // The part of the texture drawn; a negative width draws it mirrored.
    const QRectF &source() const { return m_source; }
    // The quad: the anchor point (fractions of the size from the top-left corner) sits at
    // `position`; rotation in radians, clockwise on screen, about the anchor.
    void setQuad(QPointF position, QSizeF size, QPointF anchor = {0.5, 0.5}, double rotation = 0);
    // The sprite's colour, mixed into the texture's colour by `blendFactor` (0 = the texture as is).
    void setColour(const Vec4 &rgb, float blendFactor);
    void setAlpha(float alpha);

    // Light and fog colours (rgb; the fourth component is ignored) and the fog amount.
    void setTint(const Vec4 &light, const Vec4 &fog, float fogAmount);
    const Vec4 &lightValue() const { return m_material.light; }
    const Vec4 &fogValue() const { return m_material.fog; }

    const TintMaterial &material() const { return m_material; }

private:
    QSGGeometry m_geometry;
    TintMaterial m_material;
    QRectF m_source{0, 0, 1, 1};
    QPointF m_position;
    QSizeF m_size;
    QPointF m_anchor{0.5, 0.5};
    double m_rotation = 0;

    void rebuildGeometry();
};

} // namespace quendal
