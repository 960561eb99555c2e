/*
 * Joins the frame model, which decides what stands where, to the bitmaps that show it. The model
 * takes its measures of pictures, signs and gates through RoadArtSizes. update() advances the
 * model by one frame, and render() passes the last frame to the renderer, which calls texture()
 * back to turn a sprite's reference into a bitmap. render() computes no frame of its own, so it
 * shows what the latest update() left.
 */
#include "app/road/scene/RoadScene.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "app/foundation/log/Diagnostics.h"
#include "app/foundation/time/AppTime.h"
#include "app/road/scene/GateGeometryTable.h"
#include "app/road/scene/RoadArt.h"

namespace quendal {

namespace {

ArtSize sizeOf(const SceneTexture &texture) { return {texture.size.width(), texture.size.height()}; }

QString text(const std::string &s) { return QString::fromStdString(s); }

// White, transparent at the top and opaque at the bottom.
QLinearGradient fadeDown(double height)
{
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, QColor(255, 255, 255, 0));
    gradient.setColorAt(1, QColor(255, 255, 255, 255));
    return gradient;
}

} // namespace

RoadArtSizes::RoadArtSizes(RoadArt &art, LearnLanguage language) : m_art(art), m_gates(gateGeometryTable(language)) {}

ArtSize RoadArtSizes::atlasSize(const std::string &name) { return sizeOf(m_art.texture(text(name))); }

ArtSize RoadArtSizes::imageSize(const std::string &name) { return sizeOf(m_art.imageTexture(text(name))); }

// Measuring a sign that is not in the sign cache draws it, so the cost of a new sign falls on the
// first question about its size.
ArtSize RoadArtSizes::signSize(const SignKey &key)
{
    const QSizeF size = m_art.signs().texture(key).size;
    return {size.width(), size.height()};
}

std::optional<GateGeometry> RoadArtSizes::gateGeometry(const std::string &name)
{
    const auto it = m_gates.find(name);
    return it == m_gates.end() ? std::nullopt : std::optional<GateGeometry>(it->second);
}

// Members are initialised in the order of their declaration: the model is given m_sizes, so
// m_sizes must stay declared before it. The renderer's callback reads m_rays and m_haze, which are
// set after the renderer, so it must not run during construction.
RoadScene::RoadScene(QSizeF size, RoadArt &art, LearnLanguage language, int driver, std::uint64_t seed)
    : m_art(art), m_sizes(art, language), m_model(m_sizes, seed, driver),
      m_renderer([this](const SceneTextureRef &ref) { return texture(ref); }),
      m_rays(SceneTexture::fromImage(drawRays(), 1)), m_haze(SceneTexture::fromImage(drawHaze(), 1))
{
    m_model.resize(size.width(), size.height());
    m_model.log = [](const std::string &line) { Diagnostics::write(text(line), AppTime::clock().now()); };
}

RoadScene::~RoadScene() = default;

void RoadScene::update(double frameSeconds)
{
    m_model.frame(frameSeconds, AppTime::clock().now().referenceSeconds());
}

void RoadScene::render(SceneRenderRoot &root) { m_renderer.sync(root, m_model.lastFrame()); }

SceneTexture RoadScene::texture(const SceneTextureRef &ref)
{
    switch (RoadTextureKind(ref.kind)) {
    case RoadTextureKind::atlas: return m_art.texture(text(ref.name));
    case RoadTextureKind::image: return m_art.imageTexture(text(ref.name));
    case RoadTextureKind::sign: {
        // A sign's reference carries a name only; the model holds the full key that the sign
        // renderer needs. A name the model does not know gives an empty texture.
        const SignKey *key = m_model.signKey(ref.name);
        return key ? m_art.signs().texture(*key).texture : SceneTexture{};
    }
    case RoadTextureKind::rays: return m_rays;
    case RoadTextureKind::haze: return m_haze;
    }
    return {};
}

QImage RoadScene::drawRays()
{
    QImage image(64, 256, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath wedge;
    // The wedge is 64 pixels wide at the top and narrows to 6 at the bottom, from x = 29 to 35.
    // The fade makes the narrow end the opaque one.
    wedge.moveTo(29, 256);
    wedge.lineTo(0, 0);
    wedge.lineTo(64, 0);
    wedge.lineTo(35, 256);
    wedge.closeSubpath();
    painter.setClipPath(wedge);
    painter.fillRect(image.rect(), fadeDown(256));
    return image;
}

QImage RoadScene::drawHaze()
{
    // The colour changes from top to bottom only, so four columns are enough to be stretched to
    // any width.
    QImage image(4, 64, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(image.rect(), fadeDown(64));
    return image;
}

} // namespace quendal
