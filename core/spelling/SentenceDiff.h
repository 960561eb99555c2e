#pragma once
// Word-by-word comparison of a model sentence with a spoken or typed one.
#include <string>
#include <string_view>
#include <vector>

namespace quendal::SentenceDiff {

struct Token {
    std::string text;     // the word as written, punctuation included
    bool changed = false; // not part of the common words of both sentences

    bool operator==(const Token &) const = default;
};

struct Comparison {
    std::vector<Token> expected;
    std::vector<Token> spoken;

    bool operator==(const Comparison &) const = default;
};

// Splits both sentences at white space and marks the words outside their longest common
// subsequence. Words match when equal after trimming punctuation from both ends; case matters.
Comparison compare(std::string_view expected, std::string_view spoken);

// The changed words of the spoken sentence, punctuation trimmed, in sentence order.
std::vector<std::string> unmatchedSpokenWords(std::string_view expected, std::string_view spoken);

} // namespace quendal::SentenceDiff
