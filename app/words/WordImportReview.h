#pragma once
// The words of a pasted AI-chat answer against the learner's dictionary: the notes shown under
// each word, and the own word each kept word is stored as.
#include <QStringList>

#include "app/foundation/stores/SavedWord.h"
#include "core/time/Instant.h"
#include "core/wordimport/WordImport.h"

namespace quendal {

class SpellingWords;
class Vocabulary;

namespace WordImportReview {

// The notes to check before saving, in order: not in the dictionary and not a correctly spelled
// word of `spelling` (and, for a capitalised single word without article outside the dictionary,
// that it looks like a noun), the dictionary's article where the item's differs or is missing,
// and a missing translation. `dictionary` and `spelling` may be null (not loaded, not installed).
QStringList notes(const WordImport::Item &item, const Vocabulary *dictionary, const SpellingWords *spelling);

// The own word to merge for a kept item: the dictionary's spelling where it knows the word, no
// article of its own where the dictionary gives one, source and translation source "import".
SavedWord savedWord(const WordImport::Item &item, const Vocabulary *dictionary, Instant now);

} // namespace WordImportReview
} // namespace quendal
