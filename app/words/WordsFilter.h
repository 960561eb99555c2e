#pragma once
// The five views of the Words tab's list, in the order the picker offers them.
#include <array>

#include <QString>

namespace quendal {

enum class WordsFilter { all, due, learning, mastered, mine };

inline constexpr std::array<WordsFilter, 5> allWordsFilters{WordsFilter::all, WordsFilter::due, WordsFilter::learning,
                                                            WordsFilter::mastered, WordsFilter::mine};

// "all", "due", "learning", "mastered", "mine".
QString rawValue(WordsFilter filter);
// "All", "Due", "Learning", "Mastered", "Mine".
QString label(WordsFilter filter);

} // namespace quendal
