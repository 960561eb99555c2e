/*
 * Looks up sets of phone classes, either one shared default set or a copy of the set for a single
 * topic. Both are built on their first use and kept until the program ends.
 */
#include "core/road/RoadFocus.h"

#include <utility>
#include <vector>

namespace quendal::RoadFocus {

const std::set<std::string> &defaultFocus()
{
    static const std::set<std::string> focus{"u", "y", "i", "o", "ø", "aɪ"};
    return focus;
}

std::optional<std::set<std::string>> soundPairFocus(std::string_view topicId)
{
    static const std::vector<std::pair<std::string_view, std::set<std::string>>> table{
        {"u-ue", {"u", "y"}},
        {"i-ue", {"i", "y"}},
        {"o-oe", {"o", "ø"}},
        {"ich-ach", {"ç", "x"}},
        {"ei-ie", {"aɪ", "i"}},
        {"en-th", {"θ", "ð", "s"}},
        {"en-v-w", {"v", "w"}},
        {"en-ae-e", {"æ", "e"}},
        {"en-j", {"j", "dʒ"}},
        {"en-r", {"r"}},
        {"fa-q", {"q", "k"}},
        {"fa-kh", {"x", "h"}},
        {"fa-ein", {"ʔ"}},
        {"fa-zh", {"ʒ"}},
        {"fa-aa", {"ɑ", "a"}},
    };
    // The whole id must match, so "en-v" finds nothing although "en-v-w" is listed.
    for (const auto &[id, classes] : table)
        if (id == topicId)
            return classes;
    return std::nullopt;
}

} // namespace quendal::RoadFocus
