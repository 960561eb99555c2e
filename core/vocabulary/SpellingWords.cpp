/*
 * Splits a word list into sorted, unique views and checks texts against it by binary search.
 * fromText does all the preparation once; knows then cuts its text into pieces and asks listed
 * about each, first as written and then with the first letter lowered.
 */
#include "core/vocabulary/SpellingWords.h"

#include <algorithm>

#include "core/text/UnicodeText.h"

namespace quendal {
namespace {

// The carriage return counts as a blank, so lists with Windows line ends read the same.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

SpellingWords SpellingWords::fromText(std::string text)
{
    SpellingWords out;
    out.m_text = std::move(text);
    const std::string_view all = out.m_text;
    for (std::size_t start = 0; start < all.size();) {
        // A last line without a newline ends at the text's end; start then moves past it and the
        // loop stops.
        const std::size_t end = std::min(all.find('\n', start), all.size());
        if (const std::string_view word = trimBlanks(all.substr(start, end - start)); !word.empty())
            out.m_words.push_back(word);
        start = end + 1;
    }
    // The order serves twice: unique removes only adjacent duplicates, and listed's binary search
    // needs sorted words.
    std::sort(out.m_words.begin(), out.m_words.end());
    out.m_words.erase(std::unique(out.m_words.begin(), out.m_words.end()), out.m_words.end());
    return out;
}

bool SpellingWords::listed(std::string_view word) const
{
    return std::binary_search(m_words.begin(), m_words.end(), word);
}

bool SpellingWords::knows(std::string_view text) const
{
    bool any = false;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = start;
        while (end < text.size() && !isBlank(text[end]) && text[end] != '\n')
            ++end;
        // Two separators in a row leave an empty piece, which is skipped.
        if (end > start) {
            const std::string_view word = text.substr(start, end - start);
            if (!listed(word)) {
                // The first letter lowered: the way a word capitalised at a sentence's start is listed.
                std::u32string points = text::toCodePoints(word);
                const std::u32string first = text::toCodePoints(text::toLower(text::fromCodePoint(points.front())));
                // One code point is replaced by a string because lower-casing may yield more than
                // one.
                points.replace(0, 1, first);
                if (!listed(text::fromCodePoints(points)))
                    return false;
            }
            any = true;
        }
        start = end + 1;
    }
    // Stays false for an empty or blank text, which has no piece to check.
    return any;
}

} // namespace quendal
