#pragma once
// A language's list of correctly spelled words, one per line, as spelling checkers ship them:
// a word that may stand in lower case (a verb form such as "bremse") is listed only so, and
// German capitalises any word at the start of a sentence. Immutable once built; lookups only.
#include <string>
#include <string_view>
#include <vector>

namespace quendal {

class SpellingWords {
public:
    SpellingWords() = default;
    // One word per line; blank lines and surrounding blanks are ignored.
    static SpellingWords fromText(std::string text);

    // Every blank-separated piece of `text` is listed as written, or with its first letter in
    // lower case ("Pumpe" by "pumpe"); a lower-case noun ("tisch") is no correct spelling.
    bool knows(std::string_view text) const;
    std::size_t size() const { return m_words.size(); }

private:
    bool listed(std::string_view word) const;

    std::string m_text;
    std::vector<std::string_view> m_words; // sorted views into m_text
};

} // namespace quendal
