#include "core/visuals/Hyphenation.h"

#include <algorithm>

#include "core/text/UnicodeText.h"

namespace quendal::Hyphenation {

namespace {

constexpr std::size_t kMaxUnsplitLength = 3;

} // namespace

std::vector<std::string> syllables(std::string_view word, const Hyphenator *hyphenator)
{
    const std::size_t length = text::utf16Length(word);
    if (hyphenator == nullptr || length <= kMaxUnsplitLength)
        return {std::string(word)};

    // Walk backwards from the end. Each point must lie strictly before the previous one (the
    // first strictly inside the word), so the walk ends and every piece is non-empty.
    std::vector<std::size_t> points;
    std::size_t before = length;
    for (;;) {
        const auto point = hyphenator->locationBefore(word, before);
        if (!point || *point == 0 || *point >= before)
            break;
        points.push_back(*point);
        if (*point == 1)
            break;
        before = *point;
    }
    std::reverse(points.begin(), points.end());

    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (std::size_t point : points) {
        const std::size_t to = text::utf8Offset(word, point);
        // A point inside a surrogate pair lands after the whole character; skip it if that
        // leaves nothing between two cuts.
        if (to > from) {
            pieces.emplace_back(word.substr(from, to - from));
            from = to;
        }
    }
    if (from < word.size() || pieces.empty())
        pieces.emplace_back(word.substr(from));
    return pieces;
}

} // namespace quendal::Hyphenation
