#pragma once
// The road frame's gates: frame, hanging sign with its glow, barrier and post, for the gate behind
// the car, the current one and the next two (the last may be the finish). A gate is built once in
// its zone's style and kept while on screen; each sign is a texture named for its key.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/road/GateGeometry.h"
#include "core/road/RoadFramePass.h"
#include "core/road/SignKey.h"

namespace quendal {

struct RoadFrameContext;

class RoadGates : private RoadFramePass {
public:
    RoadGates(RoadSceneArt &art, SceneFrame &frame, SceneRandom &random) : RoadFramePass(art, frame, random) {}

    // Forgets every gate and sign: a new zone builds them again in its style.
    void clear();
    // Adds the gates' sprites of one frame.
    void draw(const RoadFrameContext &c);

    // The sign key behind a sign texture's name in the last frame; null when none.
    const SignKey *signKey(const std::string &textureName) const;
    // The indices of the gates kept, in order.
    std::vector<int> indices() const;
    // The centre of the sign of gate `index` in the last frame; none for the finish or a gate not kept.
    std::optional<ScenePoint> signCenter(int index) const;

private:
    using Ctx = RoadFrameContext;
    struct Gate {
        bool isFinish = false;
        std::string frameTexture;
        GateGeometry geometry;
        std::optional<SignKey> signKey;
        std::string signName; // the texture name standing for signKey
        ArtSize signSize;
        ScenePoint signCenter;
    };

    Gate makeGate(const Ctx &c, bool isFinish);
    void updateGate(const Ctx &c, Gate &gate, int index, double x);

    std::map<int, Gate> m_gates;
    std::map<std::string, SignKey> m_signNames;
    std::uint64_t m_signSerial = 0;
};

} // namespace quendal
