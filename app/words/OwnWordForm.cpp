/*
 * Keeps each detail of a word beside an Origin saying who put it there, and lets that origin
 * decide what an entry may replace. load() starts from a stored word, follow() swaps the fills of
 * one entry for those of the next, and the type methods and takeSuggestion() record a new value
 * with its source. applied() goes the other way and returns a stored word without the details that
 * repeat the dictionary. filledFrom names the entry last followed, so a repeated follow() with it
 * changes nothing.
 */
#include "app/words/OwnWordForm.h"

#include <utility>

#include "app/foundation/content/VocabularyStore.h"
#include "core/vocabulary/VocabEntry.h"

namespace quendal {
namespace {

// An absent value and an empty one both become an empty string; callers that need the difference
// must look at the optional itself.
QString qText(const std::optional<std::string> &text) { return text ? QString::fromStdString(*text) : QString(); }

// A field without surrounding white space, or none when nothing is left.
std::optional<std::string> cleaned(const QString &field)
{
    const QString trimmed = field.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed.toStdString());
}

// The cleaned field, or none when it says what the dictionary says.
std::optional<std::string> unlessDictionary(const QString &field, const std::optional<std::string> &dictionary)
{
    // Trimming comes before the comparison, so " Häuser " equals the dictionary's "Häuser" and
    // gives none. An empty field with no dictionary value gives none too.
    std::optional<std::string> value = cleaned(field);
    return value == dictionary ? std::nullopt : value;
}

} // namespace

QString OwnWordForm::articleText(std::optional<Article> article)
{
    if (!article)
        return {};
    const std::string_view raw = rawValue(*article);
    return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
}

void OwnWordForm::load(const SavedWord &word, const VocabularyStore &vocabulary)
{
    text = QString::fromStdString(word.text);
    // A noArticle of true is a stored choice of "none", so the article stays empty. Only a word
    // with neither value asks the vocabulary.
    if (word.article || word.noArticle.value_or(false))
        article = word.article;
    else
        article = vocabulary.article(text);
    plural = qText(word.plural);
    translation = qText(word.translation);
    suggestedTranslation = word.translation ? std::optional(translation) : std::nullopt;
    example = qText(word.example);
    exampleTranslation = qText(word.exampleTranslation);
    translationSource = word.translationSource ? std::optional(QString::fromStdString(*word.translationSource)) : std::nullopt;
    // For "Haus" this is "haus", so follow() with the entry "Haus" returns at once and leaves the
    // loaded values alone. A follow() without an entry does see a change and takes back an article
    // that came from the dictionary.
    filledFrom = text.toLower();
    articleOrigin = word.article || word.noArticle.value_or(false) ? Origin::learner : article ? Origin::dictionary : Origin::none;
    const auto own = [](const std::optional<std::string> &value) { return value ? Origin::learner : Origin::none; };
    pluralOrigin = own(word.plural);
    translationOrigin = own(word.translation);
    exampleOrigin = own(word.example);
    exampleTranslationOrigin = own(word.exampleTranslation);
}

bool OwnWordForm::follow(const VocabEntry *entry, const VocabularyStore &vocabulary)
{
    // Having no entry is a key of its own: moving from one word without an entry to another counts
    // as no change.
    const std::optional<QString> key = entry ? std::optional(QString::fromStdString(entry->word).toLower()) : std::nullopt;
    if (filledFrom == key)
        return false;
    filledFrom = key;
    bool changed = false;
    // The previous entry's fills described another word.
    if (articleOrigin == Origin::dictionary) {
        changed |= article.has_value();
        article.reset();
        articleOrigin = Origin::none;
    }
    const std::pair<QString *, Origin *> fields[] = {
        {&plural, &pluralOrigin}, {&translation, &translationOrigin}, {&example, &exampleOrigin},
        {&exampleTranslation, &exampleTranslationOrigin}};
    for (const auto &[field, origin] : fields) {
        // A suggested translation stays here too; dropSuggestion() is what removes it.
        if (*origin != Origin::dictionary)
            continue;
        changed |= !field->isEmpty();
        field->clear();
        *origin = Origin::none;
    }
    // An origin of none now means the translation was just cleared or never set, so its remembered
    // text and source go as well. A typed or suggested one keeps both.
    if (translationOrigin == Origin::none) {
        suggestedTranslation.reset();
        translationSource.reset();
    }
    // Without an entry, the result tells whether a value was cleared. With a new entry it is true
    // even if no field took a fill.
    if (!entry)
        return changed;

    const QString word = QString::fromStdString(entry->word);
    // The origin decides, not the value: an empty article may be the learner's own "none", which
    // typeArticle() records as Origin::learner, and that must not be filled.
    if (articleOrigin == Origin::none && entry->article) {
        article = entry->article;
        articleOrigin = Origin::dictionary;
    }
    // A field the learner emptied is the learner's: the dictionary does not fill it.
    const auto fillField = [&](QString &field, Origin &origin, const std::optional<QString> &value) {
        if (origin == Origin::learner || !field.isEmpty() || !value || value->isEmpty())
            return;
        field = *value;
        origin = Origin::dictionary;
    };
    fillField(plural, pluralOrigin, entry->plural ? std::optional(qText(entry->plural)) : std::nullopt);
    if (translation.isEmpty() && translationOrigin != Origin::learner) {
        fillField(translation, translationOrigin, vocabulary.translation(word));
        if (translationOrigin == Origin::dictionary) {
            // Remembered as the sheet's own fill, which typeTranslation() compares against.
            suggestedTranslation = translation;
            translationSource.reset();
        }
    }
    // An example and its translation belong together. When the entry's example goes in, a
    // translation the learner didn't type is cleared and replaced; when the field already holds an
    // example, its translation isn't filled either.
    if (entry->example && example.isEmpty() && exampleOrigin != Origin::learner) {
        fillField(example, exampleOrigin, qText(entry->example));
        if (exampleTranslationOrigin != Origin::learner) {
            exampleTranslation.clear();
            fillField(exampleTranslation, exampleTranslationOrigin, vocabulary.exampleTranslation(word));
        }
    }
    return true;
}

void OwnWordForm::dropSuggestion()
{
    // Typed and dictionary translations pass through untouched, so this can be called on any
    // change of the text.
    if (translationOrigin != Origin::suggestion)
        return;
    translation.clear();
    suggestedTranslation.reset();
    translationSource.reset();
    translationOrigin = Origin::none;
}

void OwnWordForm::typeArticle(std::optional<Article> value)
{
    article = value;
    articleOrigin = Origin::learner;
}

void OwnWordForm::typePlural(const QString &value)
{
    plural = value;
    pluralOrigin = Origin::learner;
}

void OwnWordForm::typeExample(const QString &value)
{
    example = value;
    exampleOrigin = Origin::learner;
}

void OwnWordForm::typeExampleTranslation(const QString &value)
{
    exampleTranslation = value;
    exampleTranslationOrigin = Origin::learner;
}

void OwnWordForm::typeTranslation(const QString &value)
{
    // Setting the text already held isn't typing: source and origin stay as they were.
    if (value == translation)
        return;
    translation = value;
    // With nothing remembered, the empty optional differs from every text, so the change counts as
    // typed.
    if (suggestedTranslation != value) {
        translationSource = QString::fromLatin1(kManual);
        translationOrigin = Origin::learner;
    }
}

// This overwrites the field whatever its origin, the learner's typing included. A caller that
// wants to keep typed text must look at translationOrigin first.
void OwnWordForm::takeSuggestion(const QString &value)
{
    suggestedTranslation = value;
    translation = value;
    translationSource = QString::fromLatin1(kSuggested);
    translationOrigin = Origin::suggestion;
}

SavedWord OwnWordForm::applied(SavedWord base, const VocabEntry *entry,
                               const std::optional<std::string> &dictionaryTranslation) const
{
    const std::optional<Article> entryArticle = entry ? entry->article : std::nullopt;
    // With "das" in the entry, a form with "das" stores neither value, one with "der" stores the
    // article "der", and one with none stores noArticle as true. With no entry and no article,
    // both stay unset.
    base.article = article == entryArticle ? std::nullopt : article;
    // "none" over the dictionary's article is a choice; with no dictionary article it is the default.
    base.noArticle = !article && entryArticle ? std::optional(true) : std::nullopt;
    base.plural = unlessDictionary(plural, entry ? entry->plural : std::nullopt);
    base.translation = unlessDictionary(translation, dictionaryTranslation);
    base.translationSource.reset();
    // The source is stored only beside a translation. One kept without a recorded source counts as
    // "manual".
    if (base.translation)
        base.translationSource = translationSource.value_or(QString::fromLatin1(kManual)).toStdString();
    base.example = unlessDictionary(example, entry ? entry->example : std::nullopt);
    // The translation of an example is kept only with an example that is itself stored; if that
    // equals the entry's or is empty, both are left out.
    base.exampleTranslation = base.example ? cleaned(exampleTranslation) : std::nullopt;
    return base;
}

} // namespace quendal
