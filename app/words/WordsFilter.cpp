/*
 * Turns a filter into its raw value or its picker label through one table, indexed by the enum's
 * numeric value.
 */
#include "app/words/WordsFilter.h"

namespace quendal {
namespace {

struct Names {
    WordsFilter filter;
    const char *raw;
    const char *label;
};

// Rows must stand in the enum's order: namesOf() indexes by value and never compares `filter`, so
// due (1) reads row 1, "due".
constexpr std::array<Names, 5> kNames{{{WordsFilter::all, "all", "All"},
                                       {WordsFilter::due, "due", "Due"},
                                       {WordsFilter::learning, "learning", "Learning"},
                                       {WordsFilter::mastered, "mastered", "Mastered"},
                                       {WordsFilter::mine, "mine", "Mine"}}};

const Names &namesOf(WordsFilter filter) { return kNames[std::size_t(filter)]; }

} // namespace

QString rawValue(WordsFilter filter) { return QString::fromLatin1(namesOf(filter).raw); }

QString label(WordsFilter filter) { return QString::fromLatin1(namesOf(filter).label); }

} // namespace quendal
