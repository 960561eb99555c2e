/*
 * Tallies the levels in an array indexed by the enum's own values, then scans it from A1 upward
 * for the largest count.
 */
#include "core/vocabulary/LessonLevel.h"

#include <array>

#include "core/vocabulary/Vocabulary.h"

namespace quendal {

std::optional<CEFRLevel> dominantLevel(const Vocabulary &vocabulary, const std::vector<std::string> &words)
{
    std::array<int, kAllLevels.size()> counts{};
    // A word listed twice counts twice.
    for (const std::string &word : words)
        if (const VocabEntry *entry = vocabulary.entry(word); entry && entry->level)
            ++counts[static_cast<std::size_t>(*entry->level)];
    std::optional<CEFRLevel> best;
    for (const CEFRLevel level : kAllLevels)
        if (counts[static_cast<std::size_t>(level)] > 0
            && (!best || counts[static_cast<std::size_t>(level)] > counts[static_cast<std::size_t>(*best)]))
            best = level;
    return best;
}

} // namespace quendal
