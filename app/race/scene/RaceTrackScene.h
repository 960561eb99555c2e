#pragma once
// The race track scene a race round drives: the race scene's frame model run on the host view's
// frames and drawn through the generic frame renderer with the race's art. The frame time is the
// frame clock's (monotonic); confetti draws come from a generator seeded at construction. The
// race session calls it through RaceSceneTarget; a RaceSceneView shows it. UI thread, except
// render() (render thread, UI thread blocked).
#include "app/race/session/RaceSceneTarget.h"
#include "app/scene/SceneFrameRenderer.h"
#include "app/scene/SpriteScene.h"
#include "core/race/RaceScene.h"

namespace quendal {

class RaceArt;

class RaceTrackScene final : public RaceSceneTarget, public SpriteScene {
public:
    static constexpr double kWidth = 390;
    static constexpr double kHeight = 520;
    static constexpr std::uint64_t kDefaultSeed = 0xC0FE;

    explicit RaceTrackScene(RaceArt &art, std::uint64_t seed = kDefaultSeed);
    ~RaceTrackScene() override;

    // RaceSceneTarget
    void setRacers(const std::vector<RaceRacerMeta> &racers, const std::vector<std::int64_t> &stationNumbers) override;
    void place(const std::string &id, std::optional<int> progress) override;
    double move(const std::string &id, int station) override;
    void setMarks(const std::string &id, int mistakes) override;
    void cross(const std::string &id) override;
    void emoji(const std::string &id, const std::string &emoji) override;
    void confetti() override;
    void highlight(std::optional<int> station) override;
    void showOverview(double seconds) override;
    void setAbsent(const std::string &id, bool absent) override;

    // SpriteScene
    void present() override { m_model.present(); }
    void resize(QSizeF size) override { m_model.resize(size.width(), size.height()); }
    void update(double frameSeconds) override;
    void render(SceneRenderRoot &root) override;

    const RaceScene &model() const { return m_model; }
    const SceneFrameRenderer &renderer() const { return m_renderer; }

private:
    RaceArt &m_art;
    RaceScene m_model;
    SceneFrameRenderer m_renderer;
};

} // namespace quendal
