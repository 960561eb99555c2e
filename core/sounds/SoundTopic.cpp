/*
 * Flattens a topic's word pairs into one list; nicht–Nacht followed by Nächte–Nacht gives three
 * words, not four.
 */
#include "core/sounds/SoundTopic.h"

#include <algorithm>

namespace quendal {

std::vector<std::string> SoundTopic::words() const
{
    std::vector<std::string> out;
    auto add = [&out](const std::string &w) {
        if (std::find(out.begin(), out.end(), w) == out.end())
            out.push_back(w);
    };
    for (const auto &p : pairs) {
        add(p.a);
        add(p.b);
    }
    return out;
}

} // namespace quendal
