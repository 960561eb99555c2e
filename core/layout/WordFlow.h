#pragma once
// A transcript as tappable chips: one per word, in order, in a flow with 6 points between chips
// and rows. A chip is highlighted when its word's id is the selected one (only the id counts, so
// a word whose text was corrected in place stays highlighted).
#include <optional>
#include <string>
#include <vector>

namespace quendal::WordFlow {

inline constexpr double kSpacing = 6;

struct Word {
    std::string id;
    std::string text;
};

struct Chip {
    std::string id;
    std::string text;
    bool selected = false;
    bool operator==(const Chip &) const = default;
};

std::vector<Chip> chips(const std::vector<Word> &words, const std::optional<std::string> &selectedId);

} // namespace quendal::WordFlow
