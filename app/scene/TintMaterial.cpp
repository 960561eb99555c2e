/*
 * Gives the scene graph what it needs to draw a tinted sprite: a type and an order for batching,
 * and a shader object that copies the material's values into the uniform block, supplies the
 * texture and sets the blend factors. The byte offsets here must match the block declared in the
 * shaders.
 */
#include "app/scene/TintMaterial.h"

#include <cstring>

#include <QSGMaterialShader>
#include <QSGTexture>

namespace quendal {

namespace {

// Offsets in the shaders' uniform block (std140).
constexpr int kMatrixOffset = 0;
constexpr int kOpacityOffset = 64;
// The matrix fills 64 bytes and the opacity 4, up to 68; a vec4 must start at a multiple of 16, so
// the next one is at 80.
constexpr int kLightOffset = 80;
constexpr int kFogOffset = 96;
constexpr int kColourOffset = 112;
constexpr int kAlphaOffset = 128;

class TintShader final : public QSGMaterialShader {
public:
    TintShader()
    {
        setShaderFileName(VertexStage, QStringLiteral(":/shaders/tint.vert.qsb"));
        setShaderFileName(FragmentStage, QStringLiteral(":/shaders/tint.frag.qsb"));
        // Without this flag updateGraphicsPipelineState() is not called and the blend factors
        // below have no effect.
        setFlag(UpdatesGraphicsPipelineState);
    }

    bool updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *) override
    {
        QByteArray *buf = state.uniformData();
        char *data = buf->data();
        if (state.isMatrixDirty()) {
            const QMatrix4x4 m = state.combinedMatrix();
            std::memcpy(data + kMatrixOffset, m.constData(), 64);
        }
        if (state.isOpacityDirty()) {
            const float opacity = state.opacity();
            std::memcpy(data + kOpacityOffset, &opacity, 4);
        }
        // Written at every call, with no check against the previous material, because each sprite
        // has its own values.
        const auto *material = static_cast<const TintMaterial *>(newMaterial);
        std::memcpy(data + kLightOffset, material->light.data(), 16);
        std::memcpy(data + kFogOffset, material->fog.data(), 16);
        std::memcpy(data + kColourOffset, material->colour.data(), 16);
        std::memcpy(data + kAlphaOffset, &material->alpha, 4);
        return true;
    }

    void updateSampledImage(RenderState &state, int binding, QSGTexture **texture, QSGMaterial *newMaterial,
                            QSGMaterial *) override
    {
        if (binding != 1)
            return;
        // Queues any pending upload of the texture, which has to happen before it is drawn.
        QSGTexture *t = static_cast<TintMaterial *>(newMaterial)->texture();
        if (t)
            t->commitTextureOperations(state.rhi(), state.resourceUpdateBatch());
        *texture = t;
    }

    bool updateGraphicsPipelineState(RenderState &, GraphicsPipelineState *ps, QSGMaterial *newMaterial,
                                     QSGMaterial *) override
    {
        const auto *material = static_cast<const TintMaterial *>(newMaterial);
        ps->blendEnable = true;
        // Factors for premultiplied colour. A source of 0.5 at alpha 0.5 over 0.4 gives 0.5 + 0.4
        // * 0.5 = 0.7 in normal mode and 0.5 + 0.4 = 0.9 in additive mode.
        ps->srcColor = GraphicsPipelineState::One;
        ps->dstColor = material->blend() == TintMaterial::Blend::additive ? GraphicsPipelineState::One
                                                                          : GraphicsPipelineState::OneMinusSrcAlpha;
        return true;
    }
};

} // namespace

TintMaterial::TintMaterial(Blend blend) : m_blend(blend)
{
    setFlag(Blending);
}

QSGMaterialType *TintMaterial::type() const
{
    // One type per blend mode, so the renderer batches like with like.
    static QSGMaterialType normal;
    static QSGMaterialType additive;
    return m_blend == Blend::additive ? &additive : &normal;
}

QSGMaterialShader *TintMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new TintShader;
}

// The scene graph compares materials of the same type, so the cast holds and the blend needs no
// test. A result of 0 lets two sprites be drawn in one batch, so every value the shader reads from
// the material must take part.
int TintMaterial::compare(const QSGMaterial *other) const
{
    const auto *o = static_cast<const TintMaterial *>(other);
    if (m_texture != o->m_texture) {
        const qint64 a = m_texture ? m_texture->comparisonKey() : 0;
        const qint64 b = o->m_texture ? o->m_texture->comparisonKey() : 0;
        if (a != b)
            return a < b ? -1 : 1;
    }
    // Byte order is not numeric order for floats, but sorting needs just a consistent one.
    for (const auto &[x, y] : {std::pair(&light, &o->light), std::pair(&fog, &o->fog), std::pair(&colour, &o->colour)})
        if (const int c = std::memcmp(x->data(), y->data(), 16))
            return c < 0 ? -1 : 1;
    if (alpha != o->alpha)
        return alpha < o->alpha ? -1 : 1;
    return 0;
}

} // namespace quendal
