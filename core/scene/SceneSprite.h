#pragma once
// One frame of a sprite scene as plain values: every sprite to draw with its texture, quad,
// colours, z and blend, and the camera. A scene's frame model makes it; the app's renderer turns
// it into scene-graph nodes. Coordinates are the scene's: origin at the bottom-left corner, y up,
// one unit a point; rotations counter-clockwise in radians.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quendal {

using SceneRgb = std::array<float, 3>;

// A texture by name; what the kind means (atlas part, whole picture, drawn sign …) is the scene's
// business. An empty name is a colour sprite (plain white, coloured by the sprite's colour).
struct SceneTextureRef {
    int kind = 0;
    std::string name;
    bool operator==(const SceneTextureRef &) const = default;
};

enum class SceneBlend { normal, additive };

struct ScenePoint {
    double x = 0;
    double y = 0;
    bool operator==(const ScenePoint &) const = default;
};

struct SceneSprite {
    std::uint64_t id = 0; // stable while the sprite lives: the renderer keeps one node per id
    SceneTextureRef texture;
    double x = 0; // where the anchor point sits
    double y = 0;
    double width = 0;
    double height = 0;
    double anchorX = 0.5; // fractions of the size from the bottom-left corner
    double anchorY = 0.5;
    double rotation = 0; // about the anchor
    bool mirrored = false;
    SceneRgb colour{1, 1, 1};
    float colourBlend = 0; // 0: the texture's own colours; 1: multiplied by `colour`
    float alpha = 1;
    SceneRgb light{1, 1, 1}; // the tint: multiplied in, then moved toward the fog colour
    SceneRgb fog{0, 0, 0};
    float fogAmount = 0;
    double z = 0;
    SceneBlend blend = SceneBlend::normal;
    // A polygon (scene coordinates) the sprite is cut to; none when empty.
    std::vector<ScenePoint> clip;

    bool operator==(const SceneSprite &) const = default;
};

// At zoom 1 the camera shows (0, 0)–(width, height) with (x, y) at the view's centre; a larger
// zoom magnifies about that centre.
struct SceneCamera {
    double x = 0;
    double y = 0;
    double zoom = 1;
    bool operator==(const SceneCamera &) const = default;
};

struct SceneFrame {
    double width = 0;
    double height = 0;
    SceneCamera camera;
    std::vector<SceneSprite> sprites; // back to front (by z; equal z in the order made)
};

// Id of a sprite in a group: the group in the high bits, the member below.
constexpr std::uint64_t sceneSpriteId(std::uint32_t group, std::uint32_t member)
{
    return (std::uint64_t(group) << 32) | member;
}

} // namespace quendal
