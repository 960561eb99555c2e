/*
 * Collects the index headwords to try for a typed word, in order of preference. Every form goes
 * through one helper that drops empty and repeated keys, so the earliest spelling of a key stays.
 */
#include "core/dictionary/LookupForms.h"

#include <algorithm>

#include "core/text/UnicodeText.h"
#include "core/vocabulary/Vocabulary.h"

namespace quendal {

namespace {

void addForm(std::vector<LookupForm> &forms, std::string_view spelling)
{
    // "Haus" adds the keys "Haus" and "haus", both with the spelling "Haus".
    for (std::string key : {std::string(spelling), text::toLower(spelling)}) {
        const bool known = std::any_of(forms.begin(), forms.end(), [&](const LookupForm &f) { return f.key == key; });
        if (!key.empty() && !known)
            forms.push_back({std::move(key), std::string(spelling)});
    }
}

// The singular whose plural is `lower` (lower-cased), or null.
const VocabEntry *singularOf(const Vocabulary &vocabulary, std::string_view lower)
{
    // The length test comes first, so plurals of another length are not lower-cased. The first
    // match wins.
    for (const auto &[key, entry] : vocabulary.entries())
        if (entry.plural && entry.plural->size() == lower.size() && text::toLower(*entry.plural) == lower)
            return &entry;
    return nullptr;
}

} // namespace

std::vector<LookupForm> lookupForms(std::string_view typed, const Vocabulary *vocabulary)
{
    std::vector<LookupForm> forms;
    const std::string_view word = text::trimmed(typed);
    addForm(forms, word);
    // Blank input leaves no forms, and the vocabulary is not asked.
    if (!vocabulary || forms.empty())
        return forms;
    if (const VocabEntry *entry = vocabulary->entry(word))
        addForm(forms, entry->word);
    if (const VocabEntry *entry = singularOf(*vocabulary, text::toLower(word)))
        addForm(forms, entry->word);
    return forms;
}

} // namespace quendal
