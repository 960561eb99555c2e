#pragma once
// What the Words tab lists, derived afresh from the stores on every call: the words of a filter
// narrowed by a search, the dictionary matches beside them, the four counts, the own words not
// yet in review and the lesson made of them. Pure reads; nothing is cached.
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/stores/SavedWord.h"
#include "app/words/WordsFilter.h"
#include "core/time/Instant.h"
#include "core/vocabulary/ThemeWorld.h"

namespace quendal {

class VocabularyStore;

namespace WordsListing {

inline constexpr int kOwnLessonSize = 10;
inline constexpr int kDictionaryLimit = 40;

// The filter's words before searching. `all`: the own words lower-cased (newest first), then the
// review keys ascending, each word at its first place only; `due`: the due keys, earliest due
// first; `learning` / `mastered`: the keys of box 1–3 / above 3, ascending; `mine`: the own words
// lower-cased. Ascending is by code point of the composed form (ä after z).
std::vector<std::string> base(WordsFilter filter, const LearningStore::Words &states,
                              const std::vector<SavedWord> &own, Instant now);

// Whether the lower-cased display spelling, else the lower-cased meaning (translation, or the
// gloss only when there is no translation) contains `query` (trimmed and lower-cased already).
// Without a vocabulary store the word alone is looked at.
bool matches(const VocabularyStore *vocabulary, const std::string &word, const std::string &query);

// base() narrowed to the words that match the trimmed, lower-cased search.
std::vector<std::string> words(WordsFilter filter, const LearningStore::Words &states,
                               const std::vector<SavedWord> &own, const VocabularyStore *vocabulary,
                               const QString &search, Instant now);

// The vocabulary's matches for the untrimmed search (at most 40), without those already listed
// (compared lower-cased), in the vocabulary's order and spelling.
QStringList dictionary(const VocabularyStore *vocabulary, const QString &search,
                       const std::vector<std::string> &listed);

struct Stats {
    int due = 0;
    int learning = 0; // box 1–3
    int mastered = 0; // box above 3
    int own = 0;

    bool operator==(const Stats &) const = default;
};
// The whole store's counts: neither filter nor search changes them.
Stats stats(const LearningStore::Words &states, const std::vector<SavedWord> &own, Instant now);

// The own words as stored, newest first, whose lower-cased text has no review state.
std::vector<std::string> newOwnWords(const LearningStore::Words &states, const std::vector<SavedWord> &own);

// A lesson of the first ten new own words: id "own-<whole seconds since 1970>", topic "own",
// number 1.
Lesson ownLesson(const std::vector<std::string> &newOwn, Instant now);

} // namespace WordsListing
} // namespace quendal
