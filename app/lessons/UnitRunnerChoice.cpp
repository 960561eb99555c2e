/*
 * Picks the next lesson of a topic by filtering out finished lessons and then relaxing the demand
 * on the learner's level step by step. Vocabulary order is kept throughout, so it breaks ties.
 */
#include "app/lessons/UnitRunnerChoice.h"

#include <algorithm>
#include <vector>

namespace quendal::UnitRunnerChoice {

double levelShare(const Vocabulary &vocabulary, const Lesson &lesson, CEFRLevel level)
{
    // A word without a vocabulary entry counts as not at the level, yet still counts in the
    // divisor below.
    const auto atLevel = std::count_if(lesson.words.begin(), lesson.words.end(), [&](const std::string &word) {
        const VocabEntry *entry = vocabulary.entry(word);
        return entry && entry->level == level;
    });
    // The divisor is at least 1, so a lesson without words gives 0/1 = 0.
    return static_cast<double>(atLevel) / static_cast<double>(std::max<std::size_t>(lesson.words.size(), 1));
}

std::optional<Lesson> nextLesson(const Vocabulary *vocabulary, const LearningStore::Lessons &done,
                                 const std::string &topic, CEFRLevel level)
{
    if (!vocabulary)
        return std::nullopt;
    std::vector<Lesson> candidates;
    for (Lesson &lesson : vocabulary->lessons())
        if (lesson.topic == topic && !done.contains(lesson.id))
            candidates.push_back(std::move(lesson));
    if (candidates.empty())
        return std::nullopt;
    // With shares 0.2, 0.5 and 0.9 the first pass takes the second lesson; with 0 and 0.2 only the
    // second pass finds one.
    for (const double least : {0.5, 0.0}) {
        const auto fits = std::find_if(candidates.begin(), candidates.end(), [&](const Lesson &lesson) {
            const double share = levelShare(*vocabulary, lesson, level);
            return least > 0 ? share >= least : share > 0;
        });
        if (fits != candidates.end())
            return *fits;
    }
    return candidates.front();
}

} // namespace quendal::UnitRunnerChoice
