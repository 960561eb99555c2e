#pragma once
// A rig for the road frame model: art of fixed sizes (every atlas part 100 × 50 points unless
// set, every picture 200 × 100, every sign 180 × 120; the signs asked for are counted), a model
// at 390 × 600 points whose log lines are kept, frames at 60 per second, and sprite look-ups.
#include <map>
#include <string>
#include <vector>

#include "core/road/RoadFrameModel.h"
#include "core/road/RoadSceneArt.h"

namespace quendal::test {

class FakeSceneArt final : public RoadSceneArt {
public:
    std::map<std::string, ArtSize> atlas;
    std::map<std::string, ArtSize> images;
    std::map<std::string, GateGeometry> gates;
    ArtSize sign{180, 120};
    int signRequests = 0;

    ArtSize atlasSize(const std::string &name) override
    {
        const auto it = atlas.find(name);
        return it == atlas.end() ? ArtSize{100, 50} : it->second;
    }
    ArtSize imageSize(const std::string &name) override
    {
        const auto it = images.find(name);
        return it == images.end() ? ArtSize{200, 100} : it->second;
    }
    ArtSize signSize(const SignKey &) override
    {
        ++signRequests;
        return sign;
    }
    std::optional<GateGeometry> gateGeometry(const std::string &name) override
    {
        const auto it = gates.find(name);
        return it == gates.end() ? std::nullopt : std::optional<GateGeometry>(it->second);
    }
};

using G = RoadFrameModel::Group;
constexpr double kNow = 800000000; // seconds since 2001


inline const SceneSprite *find(const SceneFrame &frame, G group, std::uint32_t member = 0)
{
    for (const SceneSprite &s : frame.sprites)
        if (s.id == sceneSpriteId(group, member))
            return &s;
    return nullptr;
}

inline int count(const SceneFrame &frame, G group)
{
    int n = 0;
    for (const SceneSprite &s : frame.sprites)
        n += (s.id >> 32) == group;
    return n;
}

// A road of ten words under way, the car resting at `index`.
inline RoadSceneState road(int index, RoadPhase phase = RoadPhase::armed)
{
    RoadSceneState s;
    s.phase = phase;
    for (int i = 0; i < 10; ++i)
        s.words.push_back("Wort" + std::to_string(i));
    s.gateCount = 10;
    s.index = index;
    s.restPosition = index;
    return s;
}

struct Rig {
    FakeSceneArt art;
    RoadFrameModel model{art, 42};
    double clock = 100; // the frame clock
    double now = kNow;
    bool started = false;
    std::vector<std::string> lines;

    Rig()
    {
        model.resize(390, 600);
        model.log = [this](const std::string &line) { lines.push_back(line); };
    }
    // `n` frames at 60 per second (the very first at the start time); returns the last.
    const SceneFrame &frames(int n = 1, double step = 1.0 / 60)
    {
        for (int i = 0; i < n; ++i) {
            if (started) {
                clock += step;
                now += step;
            }
            started = true;
            model.frame(clock, now);
        }
        return model.lastFrame();
    }
    SideLayout layout() const { return SideLayout(390, 600, model.topInset, model.shownBottom().value_or(0)); }
};

} // namespace quendal::test
