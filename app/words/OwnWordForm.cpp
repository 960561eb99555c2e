#include "app/words/OwnWordForm.h"

#include "app/foundation/content/VocabularyStore.h"
#include "core/vocabulary/VocabEntry.h"

namespace quendal {
namespace {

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
    filledFrom = text.toLower();
}

bool OwnWordForm::fill(const VocabEntry &entry, const VocabularyStore &vocabulary)
{
    const QString word = QString::fromStdString(entry.word);
    const QString key = word.toLower();
    if (filledFrom == key)
        return false;
    filledFrom = key;
    if (!article)
        article = entry.article;
    if (plural.isEmpty())
        plural = qText(entry.plural);
    if (translation.isEmpty()) {
        if (const auto dictionary = vocabulary.translation(word)) {
            translation = *dictionary;
            suggestedTranslation = *dictionary;
            translationSource.reset();
        }
    }
    if (example.isEmpty() && entry.example) {
        example = QString::fromStdString(*entry.example);
        exampleTranslation = vocabulary.exampleTranslation(word).value_or(QString());
    }
    return true;
}

void OwnWordForm::typeTranslation(const QString &value)
{
    if (value == translation)
        return;
    translation = value;
    if (suggestedTranslation != value)
        translationSource = QString::fromLatin1(kManual);
}

void OwnWordForm::takeSuggestion(const QString &value)
{
    suggestedTranslation = value;
    translation = value;
    translationSource = QString::fromLatin1(kSuggested);
}

SavedWord OwnWordForm::applied(SavedWord base, const VocabEntry *entry,
                               const std::optional<std::string> &dictionaryTranslation) const
{
    const std::optional<Article> entryArticle = entry ? entry->article : std::nullopt;
    base.article = article == entryArticle ? std::nullopt : article;
    // "none" over the dictionary's article is a choice; with no dictionary article it is the default.
    base.noArticle = !article && entryArticle ? std::optional(true) : std::nullopt;
    base.plural = unlessDictionary(plural, entry ? entry->plural : std::nullopt);
    base.translation = unlessDictionary(translation, dictionaryTranslation);
    base.translationSource.reset();
    if (base.translation)
        base.translationSource = translationSource.value_or(QString::fromLatin1(kManual)).toStdString();
    base.example = unlessDictionary(example, entry ? entry->example : std::nullopt);
    base.exampleTranslation = base.example ? cleaned(exampleTranslation) : std::nullopt;
    return base;
}

} // namespace quendal
