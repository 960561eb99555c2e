#pragma once
// A source of hyphenation points for written words of one language. Having no hyphenator
// for the language means "no hyphenation": words stay whole.
#include <cstddef>
#include <optional>
#include <string_view>

namespace quendal {

class Hyphenator {
public:
    virtual ~Hyphenator() = default;

    // The last point before `before` (a UTF-16 offset into `word`, UTF-8 text) at which the
    // word may be hyphenated, as a UTF-16 offset; none when there is no such point.
    virtual std::optional<std::size_t> locationBefore(std::string_view word, std::size_t before) const = 0;
};

} // namespace quendal
