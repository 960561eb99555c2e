/*
 * Copies words into chips in order, marking those whose id matches; without a selected id none is
 * marked.
 */
#include "core/layout/WordFlow.h"

namespace quendal::WordFlow {

std::vector<Chip> chips(const std::vector<Word> &words, const std::optional<std::string> &selectedId)
{
    std::vector<Chip> out;
    out.reserve(words.size());
    for (const Word &word : words)
        out.push_back({word.id, word.text, selectedId && *selectedId == word.id});
    return out;
}

} // namespace quendal::WordFlow
