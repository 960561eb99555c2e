#pragma once
// What the Progress tab reads off the stores: the share learned of each map region, the figures
// of one theme world's row and the symbol of a word's trend. Pure reads, UI thread only.
#include <optional>

#include <QString>
#include <QVariantMap>

#include "app/foundation/stores/WordProgressStore.h"
#include "core/vocabulary/ThemeWorld.h"
#include "core/vocabulary/Vocabulary.h"

namespace quendal {

class LearningStore;

// Region raw value → share of its world's words learned (0…1). A world whose id names no region
// is left out; of two worlds on one region the later one counts. Empty without a vocabulary.
QVariantMap regionShares(const Vocabulary *vocabulary, const LearningStore *learning);

// How many of the world's lessons the learner has completed.
int completedLessons(const ThemeWorld &world, const LearningStore *learning);

// One row of the worlds section: id, title, lessonsText ("2 of 5 lessons"), value (learned ÷
// words, 0 for none), wordsText ("3 of 12 words learned · 1 mastered") and accessibleLabel.
QVariantMap worldRow(const ThemeWorld &world, const LearningStore *learning);

// The symbol that shows a trend ("sparkles", "arrow.up.right", "equal", "arrow.down.right"),
// empty for none; and the words a screen reader says for it.
QString trendSymbol(std::optional<WordProgressStore::Trend> trend);
QString trendText(std::optional<WordProgressStore::Trend> trend);

} // namespace quendal
