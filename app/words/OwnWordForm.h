#pragma once
// The fields of the own-word sheet and its rules: filling empty fields from the dictionary entry
// of the word, taking those fills back when the word leaves the entry, telling the learner's
// typing from the sheet's own fills, and turning the form into the word to store, keeping only
// what the dictionary does not already say.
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

    // Who put a field's value there: nobody yet, the dictionary's entry of the word, the
    // translation service, or the learner (an edited own word's values count as the learner's).
    // Only the learner's values survive a change of the word.
    enum class Origin { none, dictionary, suggestion, learner };

    QString text;
    std::optional<Article> article; // none: the picker's "none"
    QString plural;
    QString translation;
    QString example;
    QString exampleTranslation;
    std::optional<QString> translationSource;
    Origin articleOrigin = Origin::none;
    Origin pluralOrigin = Origin::none;
    Origin translationOrigin = Origin::none;
    Origin exampleOrigin = Origin::none;
    Origin exampleTranslationOrigin = Origin::none;
    // The lower-cased word of the entry the form follows: its fills stay until the word leaves it.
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
    // The word now has this entry (none: no entry). When that is not the entry the form follows,
    // the fields the dictionary filled are cleared, and the entry fills the fields the learner
    // left alone. True when the form changed.
    bool follow(const VocabEntry *entry, const VocabularyStore &vocabulary);
    // The word's text changed: a suggested translation was for the old word and goes.
    void dropSuggestion();
    // The learner's own values: they stay whatever the word becomes.
    void typeArticle(std::optional<Article> value);
    void typePlural(const QString &value);
    void typeExample(const QString &value);
    void typeExampleTranslation(const QString &value);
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
