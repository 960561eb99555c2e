#pragma once
// The fields of the own-word sheet and its rules: filling empty fields from a dictionary entry
// once per entry, telling the learner's typing from the sheet's own fills, and turning the form
// into the word to store, keeping only what the dictionary does not already say.
#include <optional>
#include <string>

#include <QString>

#include "app/foundation/stores/SavedWord.h"
#include "core/vocabulary/Levels.h"

namespace quendal {

struct VocabEntry;
class VocabularyStore;

struct OwnWordForm {
    // translationSource of a translation the learner typed / the translation service suggested.
    static constexpr const char *kManual = "manual";
    static constexpr const char *kSuggested = "apple";

    QString text;
    std::optional<Article> article; // none: the picker's "none"
    QString plural;
    QString translation;
    QString example;
    QString exampleTranslation;
    std::optional<QString> translationSource;
    // The lower-cased word of the entry that filled the form last: each entry fills it once.
    std::optional<QString> filledFrom;
    // The last translation the sheet put into the field itself, so that it is not taken for typing.
    std::optional<QString> suggestedTranslation;

    // "der", "die", "das"; empty for none.
    static QString articleText(std::optional<Article> article);

    // `text` without surrounding white space and line breaks.
    QString trimmedText() const { return text.trimmed(); }

    // Fills the form with an own word to edit: its own values, else (article only) the
    // dictionary's; a word whose text is its entry's is not filled from the entry again.
    void load(const SavedWord &word, const VocabularyStore &vocabulary);
    // Fills the empty fields (an unset article) from the entry, unless this entry filled the form
    // already. True when the form changed.
    bool fill(const VocabEntry &entry, const VocabularyStore &vocabulary);
    // The learner changed the translation: it counts as typed unless it is the sheet's own fill.
    void typeTranslation(const QString &value);
    // A translation from the translation service replaces the field.
    void takeSuggestion(const QString &value);

    // `base` with the form's details: each field cleaned and left out where it equals the
    // entry's value (the translation: `dictionaryTranslation`); "none" for an article the
    // entry has is kept as the learner's choice.
    SavedWord applied(SavedWord base, const VocabEntry *entry,
                      const std::optional<std::string> &dictionaryTranslation) const;
};

} // namespace quendal
