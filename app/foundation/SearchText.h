#pragma once
// Lower-casing for searches that run over every word of a vocabulary on each keystroke: the same
// result as quendal::lowerWord (full Unicode lower-casing), written into one reused buffer and
// without a round trip through ICU strings for the common letters.
#include <string>
#include <string_view>

namespace quendal {

class SearchText {
public:
    // `s` lower-cased; the view is valid until the next call.
    std::string_view lower(std::string_view s);

private:
    std::string m_buffer;
};

} // namespace quendal
