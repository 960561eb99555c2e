#pragma once
// Which lesson a unit's lesson block runs: the topic's lessons in vocabulary order that have no
// result yet, those with at least half of their words at the learner's level first, then those
// with any word at it, then the first. None without a vocabulary or an undone lesson.
#include <optional>
#include <string>

#include "app/foundation/stores/LearningStore.h"
#include "core/vocabulary/Vocabulary.h"

namespace quendal::UnitRunnerChoice {

// The part of the lesson's words whose vocabulary entry has `level` (0 for a lesson without words).
double levelShare(const Vocabulary &vocabulary, const Lesson &lesson, CEFRLevel level);

std::optional<Lesson> nextLesson(const Vocabulary *vocabulary, const LearningStore::Lessons &done,
                                 const std::string &topic, CEFRLevel level);

} // namespace quendal::UnitRunnerChoice
