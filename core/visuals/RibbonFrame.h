#pragma once
// One 20 ms step of the voice ribbon: how loud the voice is and which sound was heard there.
#include <optional>
#include <string>

namespace quendal {

struct RibbonFrame {
    double thickness = 0;                  // 0 … 1, relative to the take's loud frames
    std::optional<std::string> phoneClass; // only where the voice is loud enough

    bool operator==(const RibbonFrame &) const = default;
};

} // namespace quendal
