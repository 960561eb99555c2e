// One frame of the race track scene with six cars driving, confetti falling and an emoji rising:
// the frame model, then the scene-graph nodes brought up to date from it (textures bound by a
// stand-in, as no window renders here). The goal is 2 ms a frame on one core.
#include <benchmark/benchmark.h>

#include <QSGNode>

#include "app/scene/SceneFrameRenderer.h"
#include "core/race/RaceScene.h"

using namespace quendal;

namespace {

// Text of fixed sizes: measuring costs nothing here.
class FixedArt final : public RaceSceneArt {
public:
    RaceTextSize labelSize(const std::string &text, double size) override { return {0.6 * size * double(text.size()), 1.2 * size}; }
    RaceTextSize emojiSize(const std::string &, double size) override { return {size, size}; }
};

std::vector<RaceScene::Player> sixCars()
{
    std::vector<RaceScene::Player> out;
    const char *colours[] = {"blue", "orange", "green", "red", "amber", "violet"};
    for (int i = 0; i < 6; ++i)
        out.push_back({"r" + std::to_string(i), "Racer " + std::to_string(i), colours[i], i == 0, i == 1, i});
    return out;
}

} // namespace

static void BM_RaceFrameModelAndNodes(benchmark::State &state)
{
    FixedArt art;
    RaceScene scene(art, 7);
    std::vector<std::int64_t> stations;
    for (int i = 1; i <= state.range(0); ++i)
        stations.push_back(i);
    scene.setRacers(sixCars(), stations);
    scene.present();
    scene.highlight(2);
    SceneFrameRenderer renderer([](const SceneTextureRef &) { return SceneTexture{}; });
    QSGNode root;
    const auto bind = [](const SceneTexture &) { return SceneRenderRoot::Bound{nullptr, QRectF(0, 0, 1, 1)}; };
    double clock = 1, lastMove = 0;
    int progress = 0;
    std::size_t sprites = 0;
    for (auto _ : state) {
        clock += 1.0 / 60;
        if (clock - lastMove > 1.5) { // every car drives on, with effects over them
            lastMove = clock;
            progress = progress % int(stations.size()) + 1;
            for (int i = 0; i < 6; ++i)
                scene.move("r" + std::to_string(i), progress);
            scene.emoji("r2", "\U0001F4EF");
            scene.cross("r3");
            if (progress % 3 == 1)
                scene.confetti();
        }
        const SceneFrame &frame = scene.frame(clock);
        renderer.sync(root, 1, frame, bind);
        sprites = frame.sprites.size();
    }
    state.counters["sprites"] = double(sprites);
    state.counters["nodes"] = renderer.nodeCount();
}
BENCHMARK(BM_RaceFrameModelAndNodes)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);
