/*
 * Answers substring queries over a vocabulary by laying its lower-cased words and glosses end to
 * end in one string and scanning that. The constructor records for each entry where its text
 * begins and how long its two parts are; Translations does the same for translated words and
 * points back at those rows by index. matches() turns a query into ascending row indexes, ranked()
 * turns these into a sorted and cut list of entries, and find() chains the two. Texts are compared
 * byte for byte, so a query must arrive lower-cased.
 */
#include "app/foundation/content/VocabularySearch.h"
#include "core/text/UnicodeText.h"

#include <algorithm>

namespace quendal {
namespace {

// Appends the lower-cased `raw` and returns its length.
std::uint32_t appendLowered(std::string &text, std::string_view raw)
{
    // Measured from the growth of `text`, not from `raw`: lower-casing can change the number of
    // UTF-8 bytes.
    const std::size_t start = text.size();
    text::appendLower(text, raw);
    return static_cast<std::uint32_t>(text.size() - start);
}

bool contains(std::string_view text, std::string_view query) { return text.find(query) != std::string_view::npos; }

} // namespace

VocabularySearch::VocabularySearch(std::shared_ptr<const Vocabulary> vocabulary) : m_vocabulary(std::move(vocabulary))
{
    m_rows.reserve(m_vocabulary->entries().size());
    for (const auto &[key, entry] : m_vocabulary->entries()) {
        // The offset is read before anything is appended. "Tisch" with the gloss "table" at offset
        // 100 gives begin 100 and both lengths 5, so the gloss starts at 105. Without a gloss the
        // length stays 0.
        Row row{&entry, static_cast<std::uint32_t>(m_text.size()), 0, 0};
        row.wordLength = appendLowered(m_text, entry.word);
        if (entry.gloss)
            row.glossLength = appendLowered(m_text, *entry.gloss);
        m_rows.push_back(row);
    }
}

VocabularySearch::Translations::Translations(const VocabularySearch &search, const WordMap<Translation> &translations)
    : m_search(&search)
{
    if (translations.empty())
        return;
    // Walks the rows, not the map, so that m_rows comes out in ascending entry order; the single
    // forward pass in matches() depends on it.
    for (std::uint32_t i = 0; i < search.m_rows.size(); ++i) {
        const auto it = translations.find(search.m_rows[i].entry->word);
        if (it == translations.end())
            continue;
        const auto begin = static_cast<std::uint32_t>(m_text.size());
        m_rows.push_back({i, begin, appendLowered(m_text, it->second.word)});
    }
}

std::vector<const VocabEntry *> VocabularySearch::find(std::string_view query, const Translations &translations, bool searchGloss,
                                                       std::size_t limit) const
{
    return ranked(matches(query, translations, searchGloss), query, limit);
}

std::vector<std::uint32_t> VocabularySearch::matches(std::string_view query, const Translations &translations, bool searchGloss,
                                                     const std::vector<std::uint32_t> *within) const
{
    std::vector<std::uint32_t> found;
    const std::string_view text = m_text;
    // Row indexes mean nothing for another search, so such translations are skipped.
    const bool useTranslations = translations.isFor(this);
    std::size_t next = 0; // the first translation row not yet passed; rows come in ascending order
    const auto matchesRow = [&](std::uint32_t i) {
        const Row &row = m_rows[i];
        if (contains(text.substr(row.begin, row.wordLength), query))
            return true;
        if (useTranslations) {
            // With translations for rows 2 and 5, row 4 moves the cursor past 2 and stops at 5: no
            // translation. Rows must therefore be visited in ascending order, those of `within`
            // too.
            while (next < translations.m_rows.size() && translations.m_rows[next].entry < i)
                ++next;
            if (next < translations.m_rows.size() && translations.m_rows[next].entry == i) {
                const auto &t = translations.m_rows[next];
                if (contains(std::string_view(translations.m_text).substr(t.begin, t.length), query))
                    return true;
            }
        }
        // Word and gloss are searched as separate slices, so "hta" does not match across "tisch"
        // and "table".
        return searchGloss && row.glossLength > 0 && contains(text.substr(row.begin + row.wordLength, row.glossLength), query);
    };
    if (within) {
        for (const std::uint32_t i : *within)
            if (matchesRow(i))
                found.push_back(i);
    } else {
        for (std::uint32_t i = 0; i < m_rows.size(); ++i)
            if (matchesRow(i))
                found.push_back(i);
    }
    return found;
}

std::vector<const VocabEntry *> VocabularySearch::ranked(const std::vector<std::uint32_t> &rows, std::string_view query,
                                                         std::size_t limit) const
{
    std::vector<const VocabEntry *> prefix;
    std::vector<const VocabEntry *> inside;
    const std::string_view text = m_text;
    for (const std::uint32_t i : rows) {
        const Row &row = m_rows[i];
        (text.substr(row.begin, row.wordLength).starts_with(query) ? prefix : inside).push_back(row.entry);
    }

    // Only the first `limit` are wanted; equal ranks fall back to the word for a stable answer.
    const auto byRank = [](const VocabEntry *a, const VocabEntry *b) { return a->rank != b->rank ? a->rank < b->rank : a->word < b->word; };
    const auto sortFirst = [&](std::vector<const VocabEntry *> &group, std::size_t wanted) {
        wanted = std::min(wanted, group.size());
        std::partial_sort(group.begin(), group.begin() + static_cast<std::ptrdiff_t>(wanted), group.end(), byRank);
        group.resize(wanted);
    };
    sortFirst(prefix, limit);
    // Cannot wrap below zero, as `prefix` has already been cut to `limit`: with a limit of 40 and
    // 12 prefix hits, 28 places remain.
    sortFirst(inside, limit - prefix.size());
    prefix.insert(prefix.end(), inside.begin(), inside.end());
    return prefix;
}

} // namespace quendal
