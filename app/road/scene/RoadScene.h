#pragma once
// The sound road's scene: the road frame model run on the host's frames and drawn through the
// generic frame renderer with the road's art. The model's time is the application's wall clock
// (the snapshot's clock); its particle draws come from a generator seeded at construction.
// UI thread, except render() (render thread, UI thread blocked).
#include <map>
#include <memory>
#include <string>

#include "app/foundation/settings/LearnLanguage.h"
#include "app/road/scene/RoadSceneTarget.h"
#include "app/scene/SceneFrameRenderer.h"
#include "core/road/RoadFrameModel.h"

namespace quendal {

class RoadArt;

// The road frame model's view of RoadArt and the gate geometry table of a learning language,
// read once when made.
class RoadArtSizes final : public RoadSceneArt {
public:
    RoadArtSizes(RoadArt &art, LearnLanguage language);
    ArtSize atlasSize(const std::string &name) override;
    ArtSize imageSize(const std::string &name) override;
    ArtSize signSize(const SignKey &key) override;
    std::optional<GateGeometry> gateGeometry(const std::string &name) override;

private:
    RoadArt &m_art;
    std::map<std::string, GateGeometry> m_gates;
};

class RoadScene final : public RoadSceneTarget {
public:
    // Particle draws start from this seed unless one is given.
    static constexpr std::uint64_t kDefaultSeed = 0x5EED;

    // The gates stand as the table of `language` says; `driver` is the driver picture chosen in
    // the settings (see RoadFrameModel::driverNumber()).
    RoadScene(QSizeF size, RoadArt &art, LearnLanguage language, int driver, std::uint64_t seed = kDefaultSeed);
    ~RoadScene() override;

    void setState(const RoadSceneState &state) override { m_model.state = state; }
    void setTopInset(double inset) override { m_model.topInset = inset; }
    void setBottomInset(double inset) override { m_model.bottomInset = inset; }

    void resize(QSizeF size) override { m_model.resize(size.width(), size.height()); }
    void update(double frameSeconds) override;
    void render(SceneRenderRoot &root) override;

    const RoadFrameModel &model() const { return m_model; }
    // The texture a sprite of the model names.
    SceneTexture texture(const SceneTextureRef &ref);

    // The ray wedge and the haze gradient, drawn once per scene.
    static QImage drawRays();
    static QImage drawHaze();

private:
    RoadArt &m_art;
    RoadArtSizes m_sizes;
    RoadFrameModel m_model;
    SceneFrameRenderer m_renderer;
    SceneTexture m_rays;
    SceneTexture m_haze;
};

} // namespace quendal
