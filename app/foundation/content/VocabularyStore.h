#pragma once
// The vocabulary of a learning language, its translations into the learner's native
// language, and the choice of that language (the setting "nativeLanguage", one key for all
// learning languages). The learner's own words are laid over every lookup.
//
// Lives on the UI thread. The files are read and decoded in the background right after
// construction and the results applied on the UI thread; until then the lookups answer from the
// learner's own words alone. Lookups never fail.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/content/VocabularySearch.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "core/vocabulary/Levels.h"
#include "core/vocabulary/Translation.h"
#include "core/vocabulary/Vocabulary.h"
#include "core/vocabulary/WordKeys.h"

namespace quendal {

class AppSettings;

class VocabularyStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app's services make the vocabulary store.")
    // Whether the vocabulary file has been loaded (it never is when missing or unreadable).
    Q_PROPERTY(bool hasVocabulary READ hasVocabulary NOTIFY vocabularyChanged)
    // True from construction until the first load (vocabulary and translations) has finished.
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
    // The native (translation) language's code; empty for none. A write changes only the property.
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY languageCodeChanged)
    // Whether the learner has chosen a native language. A write changes only the property.
    Q_PROPERTY(bool languageChosen READ languageChosen WRITE setLanguageChosen NOTIFY languageChosenChanged)
    // Native-language codes the learning language has a translation file for, in the built-in order.
    Q_PROPERTY(QStringList translatedCodes READ translatedCodes NOTIFY translatedCodesChanged)

public:
    static constexpr int kSearchLimit = 40;

    // A word of the learner's own list, as far as the lookups need it.
    struct CustomWord {
        std::string text;
        std::optional<Article> article;
        std::optional<std::string> plural;
        std::optional<std::string> translation;
        std::optional<std::string> example;
        std::optional<std::string> exampleTranslation;
        // The learner chose no article: the vocabulary's article is not shown for it.
        bool noArticle = false;

        bool operator==(const CustomWord &) const = default;
    };
    // The learner's current words, newest first; called afresh by every lookup.
    using CustomWordSource = std::function<std::vector<CustomWord>()>;
    // Runs a job off the UI thread.
    using Background = std::function<void(std::function<void()>)>;

    // What the platform gives the store; tests replace either part.
    struct Setup {
        // The device's preferred languages, most preferred first; default: the system's list.
        std::optional<QStringList> preferredLanguages;
        // Where file work runs; default: the process's thread pool.
        Background background;
    };

    // Reads the choice stored in `settings` (which must outlive the store) and starts loading the
    // files of `language`; returns at once.
    VocabularyStore(AppSettings &settings, LearnLanguage language, Setup setup = {}, QObject *parent = nullptr);
    // Results of loads still running are dropped.
    ~VocabularyStore() override;

    // The learning language whose vocabulary this is.
    LearnLanguage language() const { return m_language; }
    // Null until loaded, and for good when the file was missing or unreadable.
    const Vocabulary *vocabulary() const { return m_vocabulary.get(); }
    // The same, shared: for what is kept per vocabulary.
    const std::shared_ptr<const Vocabulary> &sharedVocabulary() const { return m_vocabulary; }
    bool hasVocabulary() const { return m_vocabulary != nullptr; }
    // Entry word → translation into languageCode().
    const WordMap<Translation> &translations() const { return *m_translations; }
    QString languageCode() const { return m_languageCode; }
    void setLanguageCode(const QString &code);
    bool languageChosen() const { return m_languageChosen; }
    void setLanguageChosen(bool chosen);
    QStringList translatedCodes() const { return m_translatedCodes; }
    bool isLoading() const { return m_loading; }

    // Stores and announces the learner's choice (empty: no translation language), logs it and
    // reloads the translations.
    Q_INVOKABLE void setNativeLanguage(const QString &code);
    // Replaces the translations by the file of languageCode() in the background; a result is
    // applied only while its code is still languageCode().
    void loadTranslations();

    // Set by the service container; without one there are no own words.
    void setCustomWords(CustomWordSource source) { m_customWords = std::move(source); }
    bool hasCustomWords() const { return static_cast<bool>(m_customWords); }

    // The first own word whose text equals `word` ignoring case (no trimming, no article stripping).
    std::optional<CustomWord> customWord(const QString &word) const;
    // The vocabulary's spelling, else the own word's, else the word as given.
    Q_INVOKABLE QString displayWord(const QString &word) const;
    // "der Tisch" when an article is known, the display word alone otherwise.
    Q_INVOKABLE QString withArticle(const QString &word) const;
    // The own word's article, else none when the learner chose none, else the vocabulary's.
    std::optional<Article> article(const QString &word) const;
    // The own word's value when it has one (empty text included), else the vocabulary's.
    std::optional<QString> plural(const QString &word) const;
    std::optional<QString> example(const QString &word) const;
    // A non-empty own translation, else the translation file's for the vocabulary entry.
    std::optional<QString> translation(const QString &word) const;
    // An own word with an example answers alone (even with no example translation).
    std::optional<QString> exampleTranslation(const QString &word) const;
    // translation(), else the vocabulary entry's gloss.
    std::optional<QString> meaning(const QString &word) const;

    // Entries whose effective level is `level`, in no particular order.
    std::vector<VocabEntry> entries(CEFRLevel level) const;
    // The entry's level, or the level its rank falls in.
    static CEFRLevel effectiveLevel(const VocabEntry &entry);

    // Words matching the query (trimmed of spaces and tabs, case ignored, at least two
    // characters): those beginning with it, then those containing it or whose translation (or,
    // with no native language, gloss) contains it; each group by rank; at most `limit`.
    Q_INVOKABLE QStringList search(const QString &query, int limit = kSearchLimit) const;

    // The world with exactly this id; valid while the store lives.
    const ThemeWorld *world(const QString &id) const;
    // "<topic title> <number>" (German titles in a German locale), or "My words" for a topic
    // the vocabulary does not have.
    Q_INVOKABLE QString lessonTitle(const QString &topic, int number) const;
    // Whether the user's current locale is German.
    static bool germanTitles();

signals:
    void vocabularyChanged();
    void translationsChanged();
    void languageCodeChanged();
    void languageChosenChanged();
    void translatedCodesChanged();
    void loadingChanged();

private:
    class Inbox;

    void startInitialLoad();
    void applyVocabulary(std::shared_ptr<const Vocabulary> vocabulary, const QStringList &translatedCodes);
    void startTranslationLoad(bool initial);
    void applyTranslations(const QString &code, std::shared_ptr<const WordMap<Translation>> map, bool initial);
    void setTranslations(std::shared_ptr<const WordMap<Translation>> map);
    void setLoading(bool loading);
    const VocabEntry *entryOf(const std::string &word) const;

    AppSettings &m_settings;
    LearnLanguage m_language;
    Background m_background;
    std::shared_ptr<Inbox> m_inbox;
    std::shared_ptr<const Vocabulary> m_vocabulary;
    std::shared_ptr<const WordMap<Translation>> m_translations;
    // The same texts lower-cased for searching: made by the first search after the vocabulary /
    // the translations arrive, dropped when they change.
    mutable std::shared_ptr<const VocabularySearch> m_search;
    mutable std::shared_ptr<const VocabularySearch::Translations> m_searchTranslations;
    QString m_languageCode;
    bool m_languageChosen = false;
    QStringList m_translatedCodes;
    bool m_loading = true;
    bool m_vocabularyArrived = false;
    // The native language's translations decoded beside the vocabulary at the start: the code
    // they are for, and the map once it has arrived.
    struct InitialTranslations {
        QString code;
        std::shared_ptr<const WordMap<Translation>> map;
    };
    std::optional<InitialTranslations> m_initialTranslations;
    CustomWordSource m_customWords;
    // The last search's query (lower-cased) and every row it matched: the next keystroke
    // usually extends it and looks at those rows only. Cleared whenever the texts change.
    struct LastSearch {
        std::string query;
        bool searchGloss = false;
        std::vector<std::uint32_t> rows;
    };
    mutable std::optional<LastSearch> m_lastSearch;
};

} // namespace quendal
