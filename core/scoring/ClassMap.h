#pragma once
// The recognizer's vocabulary seen through phone classes: which output column feeds which
// class. Built once per model load; an immutable value afterwards.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quendal::PhonemeScoring {

// Token text → output column, as decoded from the recognizer's vocabulary file.
using Vocabulary = std::map<std::string, long long>;

struct ClassMap {
    // Ids at or above this are no output column of any real recognizer; such tokens are
    // dropped instead of sizing a table by them.
    static constexpr long long kMaxTokenId = 1 << 20;

    // Every class of the vocabulary, sorted by code point; a class's position is its index.
    std::vector<std::string> names;
    // Class name → class index.
    std::unordered_map<std::string, int> index;
    // Token id → class index; empty for special tokens and unused ids.
    std::vector<std::optional<int>> memberClass;
    // Column of the recognizer's blank ("<pad>"), 0 when the vocabulary has none.
    int blank = 0;
    // The learning language the classes were read for; its verdict rules go with them.
    std::string language;

    ClassMap() = default;
    // Never fails. Tokens with a negative id or one of kMaxTokenId and above are dropped; an
    // id shared by tokens of different classes is ambiguous and feeds no class (a class
    // left without any column is not listed, so phones of it are not scored).
    ClassMap(const Vocabulary &vocabulary, std::string_view language);

    // Index of a class (canonically equivalent texts match), or none.
    std::optional<int> classIndex(std::string_view phoneClass) const;

    bool operator==(const ClassMap &) const = default;
};

} // namespace quendal::PhonemeScoring
