/*
 * Hands out the sprite order from one static table, so the span outlives the call; frame must stay
 * first, because the finish gate takes the first entry alone.
 */
#include "core/road/GateGeometry.h"

#include <array>

namespace quendal {

std::span<const GatePart> gatePartOrder(bool isFinish)
{
    static constexpr std::array<GatePart, 5> kOrder{GatePart::frame, GatePart::signGlow, GatePart::sign,
                                                   GatePart::barrier, GatePart::post};
    return isFinish ? std::span<const GatePart>(kOrder).first(1) : std::span<const GatePart>(kOrder);
}

} // namespace quendal
