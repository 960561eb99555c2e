/*
 * Compares a parsed item with the dictionary twice, once for the notes shown in review and once
 * for the word to store, both through entryOf().
 */
#include "app/words/WordImportReview.h"

#include <QString>

#include "app/foundation/stores/FreshId.h"
#include "app/words/OwnWordForm.h"
#include "core/vocabulary/SpellingWords.h"
#include "core/vocabulary/Vocabulary.h"

namespace quendal::WordImportReview {
namespace {

const VocabEntry *entryOf(const WordImport::Item &item, const Vocabulary *dictionary)
{
    // Null means either no dictionary or an unknown word; callers treat both alike.
    return dictionary ? dictionary->entry(item.word) : nullptr;
}

bool startsWithCapital(const QString &word)
{
    // Whole code points, so a letter outside the basic plane is not split into surrogates.
    const QList<uint> points = word.toUcs4();
    return !points.isEmpty() && QChar::isUpper(char32_t(points.front()));
}

} // namespace

QStringList notes(const WordImport::Item &item, const Vocabulary *dictionary, const SpellingWords *spelling)
{
    QStringList out;
    const VocabEntry *entry = entryOf(item, dictionary);
    const QString word = QString::fromStdString(item.word);
    if (!entry) {
        // The lessons' dictionary holds a few thousand words; a correct word beyond them
        // (Pumpe, Bremse) is no spelling mistake.
        if (!spelling || !spelling->knows(item.word))
            out << QStringLiteral("Not in our dictionary – check the spelling.");
        // Phrases are exempt, since a capital there may only start a sentence.
        if (startsWithCapital(word) && !item.article && !word.contains(QLatin1Char(' ')))
            out << QStringLiteral("Looks like a noun but has no article.");
    } else if (entry->article && item.article != entry->article) {
        out << QStringLiteral("Our dictionary: %1 %2").arg(OwnWordForm::articleText(entry->article), QString::fromStdString(entry->word));
    }
    if (!item.translation)
        out << QStringLiteral("No translation.");
    return out;
}

SavedWord savedWord(const WordImport::Item &item, const Vocabulary *dictionary, Instant now)
{
    const VocabEntry *entry = entryOf(item, dictionary);
    SavedWord word{.id = freshId(), .text = entry ? entry->word : item.word, .addedAt = now, .source = std::string("import")};
    // An article is stored only where the dictionary has none: "der Haus" against "das Haus"
    // stores no article, while an unknown "die Pumpe" keeps "die".
    word.article = entry && entry->article ? std::nullopt : item.article;
    word.plural = item.plural;
    word.translation = item.translation;
    word.example = item.example;
    word.exampleTranslation = item.exampleTranslation;
    // Without a translation there is no source to name, so the field stays unset.
    if (item.translation)
        word.translationSource = std::string("import");
    return word;
}

} // namespace quendal::WordImportReview
