/*
 * Builds the rows of a native-language picker from a vocabulary store and hands a tap back to that
 * store. The constructor, the setters and the store's change signals all lead to updateRows(),
 * which makes the whole list anew from the current state. choose() touches no row itself, so the
 * check mark moves once the store signals the change.
 */
#include "app/learn/welcome/LanguagePickerModel.h"

#include <QLocale>

#include "app/foundation/settings/LanguageNames.h"
#include "core/vocabulary/NativeLanguage.h"

namespace quendal {

// QLocale() is the application's default locale, read once here; a later change of locale does not
// reach the rows unless setInterfaceLanguage() is called.
LanguagePickerModel::LanguagePickerModel(QObject *parent)
    : QObject(parent),
      m_learnLanguage(LearnLanguage::de),
      m_interfaceLanguage(QLocale().bcp47Name()),
      m_rows({"code", "identifier", "title", "subtitle", "selected"}, "identifier")
{
    updateRows();
}

void LanguagePickerModel::setVocabulary(VocabularyStore *vocabulary)
{
    if (m_vocabulary == vocabulary)
        return;
    // The former store's signals are cut before the new one is held, or a change in either store
    // would rebuild these rows.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_vocabulary = vocabulary;
    if (vocabulary) {
        // Read once at hand-over and before the rebuild below, which picks its languages by it. A
        // null vocabulary leaves the last learning language standing.
        m_learnLanguage = vocabulary->language();
        for (auto signal : {&VocabularyStore::languageCodeChanged, &VocabularyStore::languageChosenChanged,
                            &VocabularyStore::translatedCodesChanged, &VocabularyStore::vocabularyChanged})
            m_connections.append(connect(vocabulary, signal, this, &LanguagePickerModel::updateRows));
    }
    updateRows();
    emit vocabularyChanged();
}

void LanguagePickerModel::setLearnLanguage(LearnLanguage language)
{
    m_learnLanguage = language;
    updateRows();
}

void LanguagePickerModel::setInterfaceLanguage(const QString &tag)
{
    m_interfaceLanguage = tag;
    updateRows();
}

void LanguagePickerModel::choose(const QString &code)
{
    if (m_vocabulary)
        m_vocabulary->setNativeLanguage(code);
}

void LanguagePickerModel::updateRows()
{
    const QString current = m_vocabulary ? m_vocabulary->languageCode() : QString();
    const bool chosen = m_vocabulary && m_vocabulary->languageChosen();
    // An empty code that was never chosen explicitly selects nothing.
    auto selected = [&](const QString &code) { return m_vocabulary && code == current && (chosen || !code.isEmpty()); };
    // Until the vocabulary has loaded, a code absent from the translated list proves nothing, so
    // the note is held back.
    const bool loaded = m_vocabulary && m_vocabulary->hasVocabulary();
    const QStringList translated = m_vocabulary ? m_vocabulary->translatedCodes() : QStringList();

    QList<QVariantMap> rows;
    rows.append({{"code", QString()},
                 {"identifier", QStringLiteral("language.none")},
                 {"title", QStringLiteral("No translation")},
                 {"subtitle", m_learnLanguage == LearnLanguage::de ? QStringLiteral("Show the English meaning")
                                                                   : QStringLiteral("Words without translation")},
                 {"selected", selected(QString())}});
    for (const NativeLanguage &language : NativeLanguage::all(m_learnLanguage.rawValue().toStdString())) {
        const QString code = QString::fromStdString(language.code);
        QString subtitle = languageName(code, m_interfaceLanguage);
        // A language without a name in the learner's interface language falls back to its German
        // name, so the note below has something to follow.
        if (subtitle.isEmpty())
            subtitle = QString::fromStdString(language.germanName);
        if (loaded && !translated.contains(code))
            subtitle += QStringLiteral(" · Translation coming soon");
        rows.append({{"code", code},
                     {"identifier", QStringLiteral("language.") + code},
                     {"title", QString::fromStdString(language.nativeName)},
                     {"subtitle", subtitle},
                     {"selected", selected(code)}});
    }
    m_rows.setRows(rows);
}

} // namespace quendal
