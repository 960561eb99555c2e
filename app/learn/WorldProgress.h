#pragma once
// How far the learner has got in a theme world: its words are those of all its lessons in
// order, a word listed in two lessons counting twice, and learned / mastered are read from the
// learning store by lower-cased word.
#include <string>
#include <vector>

#include <QString>

#include "core/vocabulary/ThemeWorld.h"

namespace quendal {

class LearningStore;

struct WorldProgress {
    int words = 0;
    int learned = 0;
    int mastered = 0;

    // learned ÷ words; 0 for a world without words.
    double share() const { return words > 0 ? double(learned) / words : 0; }

    static WorldProgress of(const ThemeWorld &world, const LearningStore *learning);
};

// The words of every lesson of every topic, concatenated in file order.
std::vector<std::string> worldWords(const ThemeWorld &world);

// The world's or a topic's title in the interface's language: German titles in a German locale.
QString localTitle(const std::string &titleDE, const std::string &titleEN);

} // namespace quendal
