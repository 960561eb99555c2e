/*
 * Computes the tab's lists and counts from the states, words and time passed in. words() takes the
 * filter's list from base() and drops what matches() refuses; that result goes into dictionary(),
 * which leaves out what is listed already. In the same way newOwnWords() gives ownLesson() its
 * words. Own words are lower-cased before they are compared with review keys.
 */
#include "app/words/WordsListing.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

#include "app/foundation/content/VocabularyStore.h"
#include "core/text/UnicodeText.h"

namespace quendal::WordsListing {
namespace {

// Both ends count. A state in box 0 is neither learning (1 to 3) nor mastered (above 3), yet it
// still shows under `all`.
bool inBox(const ReviewState &state, std::int64_t low, std::int64_t high) { return state.box >= low && state.box <= high; }

// Keys of the states that pass, by code point of their composed form.
template <typename Keep> std::vector<std::string> sortedKeys(const LearningStore::Words &states, Keep keep)
{
    std::vector<std::string> keys;
    for (const auto &[key, state] : states)
        if (keep(state))
            keys.push_back(key);
    // Stable, so keys whose composed forms compare equal keep the order the map gave them.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const std::string &a, const std::string &b) { return text::compareNormalized(a, b) < 0; });
    return keys;
}

std::vector<std::string> ownLowerCased(const std::vector<SavedWord> &own)
{
    std::vector<std::string> words;
    words.reserve(own.size());
    for (const SavedWord &word : own)
        words.push_back(text::toLower(word.text));
    return words;
}

bool contains(const QString &haystack, const std::string &query)
{
    // Only the haystack is lower-cased here, so `query` has to come lower-cased or a capital in it
    // never matches.
    return text::toLower(haystack.toStdString()).find(query) != std::string::npos;
}

} // namespace

std::vector<std::string> base(WordsFilter filter, const LearningStore::Words &states,
                              const std::vector<SavedWord> &own, Instant now)
{
    switch (filter) {
    case WordsFilter::all: {
        std::vector<std::string> words = ownLowerCased(own);
        const std::vector<std::string> reviewed = sortedKeys(states, [](const ReviewState &) { return true; });
        words.insert(words.end(), reviewed.begin(), reviewed.end());
        // insert().second is false for a word seen before, which keeps the first place: own Haus,
        // Baum and reviewed baum, tisch give haus, baum, tisch. The set is captured by reference,
        // so copies of the predicate share it.
        std::set<std::string> seen;
        std::erase_if(words, [&](const std::string &word) { return !seen.insert(word).second; });
        return words;
    }
    case WordsFilter::due: {
        std::vector<std::string> keys = sortedKeys(states, [now](const ReviewState &s) { return s.isDue(now); });
        // The keys arrive in code point order and the sort is stable, so words due at the same
        // instant stay in that order. at() finds each key because they were all taken from
        // `states`.
        std::stable_sort(keys.begin(), keys.end(),
                         [&](const std::string &a, const std::string &b) { return states.at(a).due < states.at(b).due; });
        return keys;
    }
    case WordsFilter::learning:
        return sortedKeys(states, [](const ReviewState &s) { return inBox(s, 1, 3); });
    case WordsFilter::mastered:
        return sortedKeys(states, [](const ReviewState &s) { return s.box > 3; });
    case WordsFilter::mine:
        return ownLowerCased(own);
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

bool matches(const VocabularyStore *vocabulary, const std::string &word, const std::string &query)
{
    const QString qword = QString::fromStdString(word);
    if (!vocabulary)
        return contains(qword, query);
    if (contains(vocabulary->displayWord(qword), query))
        return true;
    const std::optional<QString> meaning = vocabulary->meaning(qword);
    return meaning && contains(*meaning, query);
}

std::vector<std::string> words(WordsFilter filter, const LearningStore::Words &states,
                               const std::vector<SavedWord> &own, const VocabularyStore *vocabulary,
                               const QString &search, Instant now)
{
    std::vector<std::string> list = base(filter, states, own, now);
    // A search of blanks alone trims to nothing and leaves the list whole.
    const std::string query = text::toLower(search.trimmed().toStdString());
    if (!query.empty())
        std::erase_if(list, [&](const std::string &word) { return !matches(vocabulary, word, query); });
    return list;
}

QStringList dictionary(const VocabularyStore *vocabulary, const QString &search,
                       const std::vector<std::string> &listed)
{
    if (!vocabulary)
        return {};
    // Lower-cased results are looked up here, so a listed "haus" hides "Haus". The limit applies
    // before this removal: 40 results with 3 of them listed leave 37.
    const std::set<std::string> shown(listed.begin(), listed.end());
    QStringList results;
    for (const QString &result : vocabulary->search(search, kDictionaryLimit))
        if (!shown.contains(text::toLower(result.toStdString())))
            results.append(result);
    return results;
}

Stats stats(const LearningStore::Words &states, const std::vector<SavedWord> &own, Instant now)
{
    Stats stats;
    // One state can add to two counts: box 2 and due is both due and learning.
    for (const auto &[key, state] : states) {
        stats.due += state.isDue(now) ? 1 : 0;
        stats.learning += inBox(state, 1, 3) ? 1 : 0;
        stats.mastered += state.box > 3 ? 1 : 0;
    }
    stats.own = int(own.size());
    return stats;
}

std::vector<std::string> newOwnWords(const LearningStore::Words &states, const std::vector<SavedWord> &own)
{
    std::vector<std::string> words;
    // The lookup is lower-cased but the stored spelling is returned: "Haus" is sought as "haus"
    // and handed on as "Haus".
    for (const SavedWord &word : own)
        if (!states.contains(text::toLower(word.text)))
            words.push_back(word.text);
    return words;
}

Lesson ownLesson(const std::vector<std::string> &newOwn, Instant now)
{
    Lesson lesson;
    // The smaller size keeps the end inside the vector: 14 words give 10, 3 give 3, none give a
    // lesson without words.
    lesson.words.assign(newOwn.begin(), newOwn.begin() + std::min<std::ptrdiff_t>(std::ssize(newOwn), kOwnLessonSize));
    // The fraction is cut off, so two lessons made within the same second get the same id.
    lesson.id = "own-" + std::to_string(static_cast<long long>(std::trunc(now.unixSeconds())));
    lesson.topic = "own";
    lesson.number = 1;
    return lesson;
}

} // namespace quendal::WordsListing
