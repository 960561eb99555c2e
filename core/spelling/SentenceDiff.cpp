/*
 * Splits two sentences into words, finds a longest common subsequence of them and flags the words
 * outside it. Each word has two shapes: the text as written, which goes into the result, and a
 * trimmed, normalised form, which decides equality. The comparison fills a table of match lengths
 * from the ends of both sentences, then walks it from the front to set the flags.
 */
#include "core/spelling/SentenceDiff.h"

#include <algorithm>

#include "core/text/UnicodeText.h"

namespace quendal::SentenceDiff {
namespace {

std::vector<std::u32string> words(std::string_view sentence)
{
    std::vector<std::u32string> out;
    std::u32string current;
    for (char32_t c : text::toCodePoints(sentence)) {
        if (text::isWhitespace(c)) {
            if (!current.empty())
                out.push_back(std::move(current));
            // The string was moved from and has an unspecified value, so it is emptied explicitly
            // before the next word.
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty())
        out.push_back(std::move(current));
    return out;
}

std::u32string trimPunctuation(const std::u32string &word)
{
    std::size_t begin = 0, end = word.size();
    while (begin < end && text::isPunctuation(word[begin]))
        ++begin;
    while (end > begin && text::isPunctuation(word[end - 1]))
        --end;
    // A word of nothing but punctuation, such as a dash standing alone, comes out empty, so two
    // such words compare as equal.
    return word.substr(begin, end - begin);
}

// Composed and decomposed umlauts count as the same word.
std::string comparisonForm(const std::u32string &word)
{
    return text::nfc(text::fromCodePoints(trimPunctuation(word)));
}

std::vector<Token> tokens(const std::vector<std::u32string> &words, const std::vector<bool> &matched)
{
    std::vector<Token> out;
    out.reserve(words.size());
    for (std::size_t i = 0; i < words.size(); ++i)
        out.push_back({text::fromCodePoints(words[i]), !matched[i]});
    return out;
}

} // namespace

Comparison compare(std::string_view expected, std::string_view spoken)
{
    const auto e = words(expected), s = words(spoken);
    const std::size_t m = e.size(), n = s.size();
    std::vector<std::string> ef(m), sf(n);
    std::transform(e.begin(), e.end(), ef.begin(), comparisonForm);
    std::transform(s.begin(), s.end(), sf.begin(), comparisonForm);

    // The extra row and column stay 0 and stand for a sentence that has run out.
    std::vector<int> table((m + 1) * (n + 1), 0);
    auto L = [&](std::size_t i, std::size_t j) -> int & { return table[i * (n + 1) + j]; };
    for (std::size_t i = m; i-- > 0;)
        for (std::size_t j = n; j-- > 0;)
            L(i, j) = ef[i] == sf[j] ? L(i + 1, j + 1) + 1 : std::max(L(i + 1, j), L(i, j + 1));

    std::vector<bool> eMatched(m, false), sMatched(n, false);
    std::size_t i = 0, j = 0;
    // Example: expected "a b", spoken "b a" gives L(1, 0) = L(0, 1) = 1, a tie; the expected a is
    // skipped, b matches b, and the spoken a stays unmatched.
    while (i < m && j < n) {
        if (ef[i] == sf[j]) {
            eMatched[i++] = true;
            sMatched[j++] = true;
        } else if (L(i + 1, j) >= L(i, j + 1)) {
            ++i; // on a tie the expected word is skipped first
        } else {
            ++j;
        }
    }
    return {tokens(e, eMatched), tokens(s, sMatched)};
}

std::vector<std::string> unmatchedSpokenWords(std::string_view expected, std::string_view spoken)
{
    std::vector<std::string> out;
    for (const auto &token : compare(expected, spoken).spoken)
        if (token.changed)
            out.push_back(text::fromCodePoints(trimPunctuation(text::toCodePoints(token.text))));
    return out;
}

} // namespace quendal::SentenceDiff
