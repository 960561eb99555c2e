#pragma once
// The German prompt of a word import, built afresh from the request and the learner's
// dictionary: the language the translations are asked in and one sample line of the dictionary.
#include <QString>

namespace quendal {

class VocabularyStore;

namespace WordImportPrompt {

// The sample line when none of the dictionary's sample words has both a translation and an example.
inline constexpr const char *kFallbackExample = "der | Tisch | Tische | table | Der Tisch ist groß. | The table is big.";

// The German name of the native language (`VocabularyStore::languageCode`), or "Englisch".
QString translationLanguage(const VocabularyStore &vocabulary);
// "article | word | plural | translation | example | example translation" of the first of Tisch,
// Apfel, Haus and Stuhl that has a translation and an example; else kFallbackExample.
QString exampleLine(const VocabularyStore &vocabulary);
// The whole prompt. `count` below 1 asks to complete the learner's own words in `request`.
QString prompt(const VocabularyStore &vocabulary, const QString &request, int count, const QString &level,
               const QString &notes);

} // namespace WordImportPrompt
} // namespace quendal
