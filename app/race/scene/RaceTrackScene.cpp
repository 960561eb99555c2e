/*
 * Passes the session's calls on to the frame model and draws what the model makes of them. Each
 * frame runs in two steps: update() advances the model and paints any text its sprites need, then
 * render() hands the renderer that same last frame without moving time on. The renderer fetches
 * its textures through the art, whose cache update() has filled.
 */
#include "app/race/scene/RaceTrackScene.h"

#include <QCoreApplication>

#include "app/race/scene/RaceArt.h"

namespace quendal {

// The art is held by reference and used by model and renderer, so it must outlive the scene.
RaceTrackScene::RaceTrackScene(RaceArt &art, std::uint64_t seed)
    : m_art(art), m_model(art, seed, kWidth, kHeight),
      m_renderer([this](const SceneTextureRef &ref) { return m_art.texture(ref); })
{
    m_model.setAwayWord(QCoreApplication::translate("RaceScene", "away").toStdString());
}

RaceTrackScene::~RaceTrackScene() = default;

void RaceTrackScene::setRacers(const std::vector<RaceRacerMeta> &racers, const std::vector<std::int64_t> &stationNumbers)
{
    std::vector<RaceScene::Player> players;
    players.reserve(racers.size());
    for (const RaceRacerMeta &m : racers)
        players.push_back({m.id, m.name, m.color, m.isSelf, m.isGhost, m.lane});
    m_model.setRacers(std::move(players), stationNumbers);
}

// A racer without progress is placed at 0.
void RaceTrackScene::place(const std::string &id, std::optional<int> progress) { m_model.place(id, progress.value_or(0)); }

double RaceTrackScene::move(const std::string &id, int station) { return m_model.move(id, station); }

void RaceTrackScene::setMarks(const std::string &id, int mistakes) { m_model.setMarks(id, mistakes); }

void RaceTrackScene::cross(const std::string &id) { m_model.cross(id); }

void RaceTrackScene::emoji(const std::string &id, const std::string &emoji) { m_model.emoji(id, emoji); }

void RaceTrackScene::confetti() { m_model.confetti(); }

void RaceTrackScene::highlight(std::optional<int> station) { m_model.highlight(station); }

void RaceTrackScene::showOverview(double seconds) { m_model.showOverview(seconds); }

void RaceTrackScene::setAbsent(const std::string &id, bool absent) { m_model.setAbsent(id, absent); }

void RaceTrackScene::update(double frameSeconds)
{
    // Text is drawn here, on the user-interface thread, so the render thread only finds it.
    for (const SceneSprite &sprite : m_model.frame(frameSeconds).sprites) {
        // The returned texture is dropped; the call is made to fill the art's cache. Atlas sprites
        // and nameless ones have no text to paint.
        if (sprite.texture.kind != int(RaceTextureKind::atlas) && !sprite.texture.name.empty())
            m_art.texture(sprite.texture);
    }
}

void RaceTrackScene::render(SceneRenderRoot &root) { m_renderer.sync(root, m_model.lastFrame()); }

} // namespace quendal
