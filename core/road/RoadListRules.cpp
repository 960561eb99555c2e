/*
 * Orders and counts the level roads, makes the preview line of an own road and filters the sound
 * topics. levelRows ties the level functions together: it sorts with levelOrder, then counts with
 * levelWordCount. Each result depends on the arguments alone.
 */
#include "core/road/RoadListRules.h"

#include <algorithm>

#include "core/road/RoadBuilders.h"

namespace quendal::RoadListRules {

CEFRLevel learnerLevel(std::string_view stored) { return levelFromRaw(stored).value_or(CEFRLevel::a1); }

bool levelOrder(CEFRLevel a, CEFRLevel b, CEFRLevel learner)
{
    // With the learner at B1, B1 goes before A1 although A1 is lower. Two equal levels give false
    // both ways, as the sort requires.
    if ((a == learner) != (b == learner))
        return a == learner;
    return a < b;
}

std::size_t levelWordCount(const Vocabulary &vocabulary, CEFRLevel level)
{
    return RoadBuilders::levelWords(vocabulary, level).size();
}

std::vector<LevelRow> levelRows(const Vocabulary *vocabulary, CEFRLevel learner)
{
    if (!vocabulary)
        return {};
    std::vector<CEFRLevel> levels(kAllLevels.begin(), kAllLevels.end());
    std::stable_sort(levels.begin(), levels.end(), [&](CEFRLevel a, CEFRLevel b) { return levelOrder(a, b, learner); });
    std::vector<LevelRow> rows;
    // The limit is inclusive and holds for the learner's level too: 5 words make a row, 4 do not.
    for (CEFRLevel level : levels)
        if (const std::size_t words = levelWordCount(*vocabulary, level); words >= kMinLevelWords)
            rows.push_back({level, words, level == learner});
    return rows;
}

std::string ownRoadPreview(const std::vector<std::string> &words)
{
    std::string line;
    // A fifth word is dropped without any mark, so five words give the same line as their first
    // four.
    for (std::size_t i = 0; i < words.size() && i < kPreviewWords; ++i) {
        if (i > 0)
            line += ", ";
        line += words[i];
    }
    return line;
}

std::vector<SoundTopic> focusTopics(const std::vector<SoundTopic> &profileTopics)
{
    std::vector<SoundTopic> topics;
    std::copy_if(profileTopics.begin(), profileTopics.end(), std::back_inserter(topics),
                 [](const SoundTopic &t) { return t.assessable; });
    return topics;
}

} // namespace quendal::RoadListRules
