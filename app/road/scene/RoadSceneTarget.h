#pragma once
// What the road's scene view feeds its scene: the latest snapshot and the heights covered by
// controls at the top and bottom. The scene reads them at its next frame.
#include "app/scene/SpriteScene.h"
#include "core/road/RoadSceneState.h"

namespace quendal {

class RoadSceneTarget : public SpriteScene {
public:
    virtual void setState(const RoadSceneState &state) = 0;
    virtual void setTopInset(double inset) = 0;
    virtual void setBottomInset(double inset) = 0;
};

} // namespace quendal
