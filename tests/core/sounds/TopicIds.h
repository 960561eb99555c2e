#pragma once
// The ids of a list of sound topics, in order, for comparing lists in tests.
#include <string>
#include <vector>

#include "core/sounds/SoundTopic.h"

namespace quendal::test {

inline std::vector<std::string> ids(const std::vector<SoundTopic> &topics)
{
    std::vector<std::string> out;
    for (const auto &t : topics)
        out.push_back(t.id);
    return out;
}

} // namespace quendal::test
