/*
 * Gathers the words of a theme world, asks the learning store how many of them are learned and
 * mastered, and chooses which of two titles to show.
 */
#include "app/learn/WorldProgress.h"

#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/stores/LearningStore.h"

namespace quendal {

std::vector<std::string> worldWords(const ThemeWorld &world)
{
    std::vector<std::string> words;
    for (const Lesson &lesson : world.lessons())
        words.insert(words.end(), lesson.words.begin(), lesson.words.end());
    return words;
}

WorldProgress WorldProgress::of(const ThemeWorld &world, const LearningStore *learning)
{
    const std::vector<std::string> words = worldWords(world);
    WorldProgress progress;
    progress.words = int(words.size());
    // Without a store both counts stay 0 while words keeps its total, so 40 words still read as 0
    // of 40.
    if (learning) {
        progress.learned = learning->learned(words);
        progress.mastered = learning->mastered(words);
    }
    return progress;
}

QString localTitle(const std::string &titleDE, const std::string &titleEN)
{
    return QString::fromStdString(VocabularyStore::germanTitles() ? titleDE : titleEN);
}

} // namespace quendal
