// One frame of the sound road's scene: the frame model with every pass, then the scene-graph
// nodes brought up to date from it (textures bound by a stand-in, as no window renders here).
#include <benchmark/benchmark.h>

#include <QSGNode>

#include "app/scene/SceneFrameRenderer.h"
#include "core/road/RoadFrameModel.h"

using namespace quendal;

namespace {

// Art of fixed sizes: what the model asks of the art costs nothing here.
class FixedArt final : public RoadSceneArt {
public:
    ArtSize atlasSize(const std::string &) override { return {100, 60}; }
    ArtSize imageSize(const std::string &) override { return {400, 160}; }
    ArtSize signSize(const SignKey &) override { return {180, 120}; }
    std::optional<GateGeometry> gateGeometry(const std::string &) override { return std::nullopt; }
};

RoadSceneState drivingRoad(double now)
{
    RoadSceneState s;
    s.phase = RoadPhase::driving;
    for (int i = 0; i < 12; ++i)
        s.words.push_back("Wort" + std::to_string(i));
    s.gateCount = 12;
    s.index = 4;
    s.driveStart = now;
    s.driveFrom = 3;
    s.driveTo = 4;
    s.openedAt = now - 0.1;
    s.bursts = {{RoadBurst::Kind::sparkle, now - 0.1}};
    return s;
}

} // namespace

// A driving car with sparkles in the air: the busiest ordinary frame.
static void BM_RoadFrameModelAndNodes(benchmark::State &state)
{
    FixedArt art;
    RoadFrameModel model(art, 7);
    model.resize(390, 600);
    const double start = 800000000;
    model.state = drivingRoad(start);
    SceneFrameRenderer renderer([](const SceneTextureRef &) { return SceneTexture{}; });
    QSGNode root;
    const auto bind = [](const SceneTexture &) { return SceneRenderRoot::Bound{nullptr, QRectF(0, 0, 1, 1)}; };
    double clock = 1, now = start;
    std::size_t sprites = 0;
    for (auto _ : state) {
        clock += 1.0 / 60;
        now += 1.0 / 60;
        if (now - *model.state.driveStart > 1.1) // a new drive (and a puff) every 1.1 s
            model.state = drivingRoad(now);
        const SceneFrame &frame = model.frame(clock, now);
        renderer.sync(root, 1, frame, bind);
        sprites = frame.sprites.size();
    }
    state.counters["sprites"] = double(sprites);
    state.counters["nodes"] = renderer.nodeCount();
}
BENCHMARK(BM_RoadFrameModelAndNodes)->Unit(benchmark::kMicrosecond);
