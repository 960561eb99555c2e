/*
 * Gathers what the import prompt needs from the learner's dictionary, the German language name and
 * one sample line, and passes it with the request to WordImport::prompt().
 */
#include "app/words/WordImportPrompt.h"

#include <QStringList>

#include "app/foundation/content/VocabularyStore.h"
#include "app/words/OwnWordForm.h"
#include "core/vocabulary/NativeLanguage.h"
#include "core/wordimport/WordImport.h"

namespace quendal::WordImportPrompt {

QString translationLanguage(const VocabularyStore &vocabulary)
{
    // The prompt is in German, so the language goes by its German name, not its native one.
    const auto native = NativeLanguage::language(vocabulary.languageCode().toStdString());
    return native ? QString::fromStdString(native->germanName) : QStringLiteral("Englisch");
}

QString exampleLine(const VocabularyStore &vocabulary)
{
    for (const char *sample : {"Tisch", "Apfel", "Haus", "Stuhl"}) {
        const QString word = QString::fromLatin1(sample);
        const auto translation = vocabulary.translation(word);
        const auto example = vocabulary.example(word);
        // A sample without translation or example would show the chat an incomplete line, so the
        // next word is tried.
        if (!translation || !example)
            continue;
        // A missing plural or example translation stays as an empty field, which keeps six columns
        // in place.
        const QStringList fields{
            OwnWordForm::articleText(vocabulary.article(word)),
            vocabulary.displayWord(word),
            vocabulary.plural(word).value_or(QString()),
            *translation,
            *example,
            vocabulary.exampleTranslation(word).value_or(QString()),
        };
        return fields.join(QStringLiteral(" | "));
    }
    // The fallback contains "ß", so it must be read as UTF-8.
    return QString::fromUtf8(kFallbackExample);
}

QString prompt(const VocabularyStore &vocabulary, const QString &request, int count, const QString &level,
               const QString &notes)
{
    return QString::fromStdString(WordImport::prompt(translationLanguage(vocabulary).toStdString(), request.toStdString(),
                                                     count, level.toStdString(), notes.toStdString(),
                                                     exampleLine(vocabulary).toStdString()));
}

} // namespace quendal::WordImportPrompt
