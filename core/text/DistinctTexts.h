#pragma once
// The rule for answer options shown side by side: no two may read the same, ignoring case.
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quendal::text {

class DistinctTexts {
public:
    // `taken`: texts already on show (the right answer).
    explicit DistinctTexts(const std::vector<std::string> &taken = {});

    // True, and the text counts as taken from now on, when it differs ignoring case from every
    // text taken so far; false otherwise.
    bool take(std::string_view text);

private:
    std::set<std::string> m_seen;
};

} // namespace quendal::text
