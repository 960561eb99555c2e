#pragma once
// What the road's frame model needs to know of the art: the sizes of its textures (in points,
// zero for a name the art does not have) and the gates' geometry. The app answers from its
// atlas, pictures and sign renderer; tests answer with fixed sizes.
#include <optional>
#include <string>

#include "core/road/GateGeometry.h"
#include "core/road/SignKey.h"

namespace quendal {

struct ArtSize {
    double width = 0;
    double height = 0;
    bool operator==(const ArtSize &) const = default;
};

class RoadSceneArt {
public:
    virtual ~RoadSceneArt() = default;
    // A part of the atlas "Road".
    virtual ArtSize atlasSize(const std::string &name) = 0;
    // A whole picture (sky, layers, road and meadow strips).
    virtual ArtSize imageSize(const std::string &name) = 0;
    // The sign picture of `key` (drawn on first request).
    virtual ArtSize signSize(const SignKey &key) = 0;
    // The geometry of a gate texture, when the table has it.
    virtual std::optional<GateGeometry> gateGeometry(const std::string &name) = 0;
};

// How the road's textures are named (the kind of a SceneTextureRef).
enum class RoadTextureKind {
    atlas,   // a part of the atlas "Road"
    image,   // a whole picture
    sign,    // a gate sign: the name is the frame model's handle of its key
    rays,    // the sun ray wedge, drawn by the renderer
    haze,    // the haze gradient, drawn by the renderer
};

} // namespace quendal
