#pragma once
// The lower-cased texts a vocabulary search looks at — each entry's word and gloss, and the
// translated words — laid out in one block of memory, so that the search run on every keystroke
// is a single pass over contiguous text rather than a walk over thousands of scattered entries.
// Built off the UI thread when the files load; immutable afterwards, so safe to share.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/vocabulary/Translation.h"
#include "core/vocabulary/Vocabulary.h"
#include "core/vocabulary/WordKeys.h"

namespace quendal {

class VocabularySearch {
public:
    // Every entry's lower-cased word and gloss. Keeps the vocabulary alive.
    explicit VocabularySearch(std::shared_ptr<const Vocabulary> vocabulary);
    const std::shared_ptr<const Vocabulary> &vocabulary() const { return m_vocabulary; }

    // The lower-cased translated words of the entries, made for one VocabularySearch.
    class Translations {
    public:
        Translations() = default;
        Translations(const VocabularySearch &search, const WordMap<Translation> &translations);
        bool isFor(const VocabularySearch *search) const { return m_search == search; }

    private:
        friend class VocabularySearch;
        struct Row {
            std::uint32_t entry; // index of the entry's row
            std::uint32_t begin;
            std::uint32_t length;
        };
        const VocabularySearch *m_search = nullptr;
        std::string m_text;
        std::vector<Row> m_rows; // in entry-row order
    };

    // The entries whose word begins with `query` (already lower-cased), then those whose word
    // contains it, whose translation contains it, or (with `searchGloss`) whose gloss contains
    // it; each group by rank, at most `limit` in all. Translations made for another search are
    // not consulted.
    std::vector<const VocabEntry *> find(std::string_view query, const Translations &translations, bool searchGloss,
                                         std::size_t limit) const;

    // The rows find() looks at, unranked and uncut: every row whose word, translation or (with
    // `searchGloss`) gloss contains `query`, in row order. With `within` (the rows of a query
    // that `query` extends) only those rows are looked at: what contains the longer text
    // contains the shorter, so typing on narrows the last keystroke's answer instead of
    // scanning the whole vocabulary again.
    std::vector<std::uint32_t> matches(std::string_view query, const Translations &translations, bool searchGloss,
                                       const std::vector<std::uint32_t> *within = nullptr) const;
    // find()'s answer from the rows matches() gave for the same query.
    std::vector<const VocabEntry *> ranked(const std::vector<std::uint32_t> &rows, std::string_view query,
                                           std::size_t limit) const;

private:
    struct Row {
        const VocabEntry *entry;
        std::uint32_t begin;
        std::uint32_t wordLength;
        std::uint32_t glossLength; // the gloss follows the word
    };

    std::shared_ptr<const Vocabulary> m_vocabulary;
    std::string m_text;
    std::vector<Row> m_rows;
};

} // namespace quendal
