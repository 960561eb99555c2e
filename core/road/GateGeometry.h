#pragma once
// Where a gate picture's two posts and its cross beam sit, as fractions of the picture, and the
// order in which a gate's sprites go into the scene. The table by texture name is the app's
// (app/road/scene/GateGeometryTable.h); the defaults are the generic frame's.
#include <span>

namespace quendal {

struct GateGeometry {
    double left = 0.227;  // x of the left post, from the left edge
    double right = 0.862; // x of the right post
    double beam = 0.34;   // y of the cross beam, from the top edge

    bool operator==(const GateGeometry &) const = default;
};

// A gate's sprites, in the order they are added to the scene.
enum class GatePart { frame, signGlow, sign, barrier, post };
// All five for a word gate, only the frame for the finish gate.
std::span<const GatePart> gatePartOrder(bool isFinish);

} // namespace quendal
