#pragma once
// Virtual time driven in seconds, for tests of countdowns and animations.
#include <chrono>
#include <cmath>
#include <memory>

#include "app/foundation/time/VirtualTime.h"

namespace quendal::test {

struct VirtualSeconds {
    std::shared_ptr<VirtualTime> time = std::make_shared<VirtualTime>();
    void advance(double seconds) { time->advance(std::chrono::milliseconds(std::llround(seconds * 1000.0))); }
};

} // namespace quendal::test
