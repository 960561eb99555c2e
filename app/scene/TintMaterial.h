#pragma once
// The scene graph material of every sprite of a sprite scene: a texture, the sprite's colour and
// colour blend factor, its alpha, and the tint (light and fog) of one small shader. All sprites
// share the shader program; each carries its own values, uploaded as uniforms. Normal or
// additive blending.
#include <array>

#include <QSGMaterial>

class QSGTexture;

namespace quendal {

class TintMaterial final : public QSGMaterial {
public:
    using Vec4 = std::array<float, 4>;
    enum class Blend { normal, additive };

    explicit TintMaterial(Blend blend = Blend::normal);

    QSGMaterialType *type() const override;
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode mode) const override;
    int compare(const QSGMaterial *other) const override;

    Blend blend() const { return m_blend; }
    // The sampled texture; none draws as opaque white (a colour sprite).
    QSGTexture *texture() const { return m_texture; }
    void setTexture(QSGTexture *texture) { m_texture = texture; }

    Vec4 light{1, 1, 1, 1}; // rgb, a = 1
    Vec4 fog{0, 0, 0, 0};   // rgb, a = fog amount
    Vec4 colour{1, 1, 1, 0}; // rgb, a = colour blend factor
    float alpha = 1;

private:
    Blend m_blend;
    QSGTexture *m_texture = nullptr;
};

} // namespace quendal
