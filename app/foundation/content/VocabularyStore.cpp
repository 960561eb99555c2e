/*
 * Loads the vocabulary and its translations in the background and answers word lookups and
 * searches from them, combined with the learner's own words. Background jobs hold copies and the
 * shared Inbox instead of the store, and hand results back as calls queued to the store's thread,
 * so its members need no lock. At the start two jobs run side by side; once both results are in,
 * startTranslationLoad(true) passes the translations on and applyTranslations() ends the loading
 * state. The search texts are built on demand and dropped, with the last search's rows, when the
 * vocabulary or the translations are replaced.
 */
#include "app/foundation/content/VocabularyStore.h"

#include <algorithm>
#include <mutex>

#include <QCoreApplication>
#include <QLocale>
#include <QMetaObject>
#include <QThreadPool>

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/content/ContentFile.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/text/Utf8.h"
#include "core/text/UnicodeText.h"
#include "core/vocabulary/TranslationFile.h"
#include "core/vocabulary/VocabularyFile.h"

namespace quendal {
namespace {

const QString kSettingKey = QStringLiteral("nativeLanguage");

std::optional<QString> optionalText(const std::optional<std::string> &s)
{
    if (!s)
        return std::nullopt;
    return QString::fromStdString(*s);
}

// Copies nothing: the byte array must outlive the view and whatever reads through it.
std::string_view view(const QByteArray &bytes) { return {bytes.constData(), static_cast<std::size_t>(bytes.size())}; }

// Stands for "no translations", so that m_translations is never null and the lookups can
// dereference it unchecked. One const map is shared by all stores.
const std::shared_ptr<const WordMap<Translation>> &noTranslations()
{
    static const auto empty = std::make_shared<const WordMap<Translation>>();
    return empty;
}

void runOnThreadPool(std::function<void()> job) { QThreadPool::globalInstance()->start(std::move(job)); }

// Only spaces and tabs: a line break at either end stays part of the query.
std::string_view trimSpacesAndTabs(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

// Hands results of background work to the store on its thread, or drops them once the store is
// gone. The lock keeps the store alive while a result is being queued to it.
class VocabularyStore::Inbox {
public:
    // Jobs share ownership of the inbox, so it can outlive the store it points to.
    explicit Inbox(VocabularyStore *store) : m_store(store) {}

    void post(std::function<void(VocabularyStore &)> apply)
    {
        const std::lock_guard lock(m_mutex);
        if (!m_store)
            return;
        VocabularyStore *store = m_store;
        // The queued connection runs `apply` from the store's event loop, even when post() is
        // called on the store's own thread; a result therefore never lands in the middle of the
        // method that started the job. The store is also the context object, so calls still queued
        // when it is destroyed are discarded by Qt.
        QMetaObject::invokeMethod(store, [store, apply = std::move(apply)] { apply(*store); }, Qt::QueuedConnection);
    }

    // Waits for a post() in progress, which may still be using the store pointer; later posts find
    // null and drop their result.
    void close()
    {
        const std::lock_guard lock(m_mutex);
        m_store = nullptr;
    }

private:
    std::mutex m_mutex;
    VocabularyStore *m_store;
};

VocabularyStore::VocabularyStore(AppSettings &settings, LearnLanguage language, Setup setup, QObject *parent)
    : QObject(parent),
      m_settings(settings),
      m_language(language),
      m_background(setup.background ? std::move(setup.background) : Background(runOnThreadPool)),
      m_inbox(std::make_shared<Inbox>(this)),
      m_translations(noTranslations())
{
    const QString learning = m_language.rawValue();
    const auto stored = m_settings.string(kSettingKey);
    // A stored code equal to the learning language counts as no choice. An empty one differs from
    // it and so counts as the choice of no translation language.
    if (stored && *stored != learning) {
        m_languageCode = *stored;
        m_languageChosen = true;
    } else {
        const QStringList preferred = setup.preferredLanguages ? *setup.preferredLanguages : QLocale::system().uiLanguages();
        std::vector<std::string> list;
        for (const QString &tag : preferred)
            list.push_back(tag.toStdString());
        // A suggestion is neither written to the settings nor marked as chosen; with none, the
        // code stays empty.
        if (const auto suggested = NativeLanguage::suggestedCode(list, learning.toStdString()))
            m_languageCode = QString::fromStdString(*suggested);
    }
    // Comes last because the jobs it starts copy m_languageCode.
    startInitialLoad();
}

VocabularyStore::~VocabularyStore() { m_inbox->close(); }

// The setters assign before they emit, so a handler reads the new value, and stay silent when
// nothing changes, so a write back from a handler does not go round in circles.
void VocabularyStore::setLanguageCode(const QString &code)
{
    if (code == m_languageCode)
        return;
    m_languageCode = code;
    emit languageCodeChanged();
}

void VocabularyStore::setLanguageChosen(bool chosen)
{
    if (chosen == m_languageChosen)
        return;
    m_languageChosen = chosen;
    emit languageChosenChanged();
}

void VocabularyStore::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void VocabularyStore::setTranslations(std::shared_ptr<const WordMap<Translation>> map)
{
    // The caches go even when the maps turn out equal, which costs the next search a rebuild but
    // no correctness. `map` must not be null, as it is dereferenced below.
    m_searchTranslations.reset();
    m_lastSearch.reset();
    if (*map == *m_translations)
        return;
    m_translations = std::move(map);
    emit translationsChanged();
}

// --- Loading

namespace {

// The translation file of a built-in native language; empty when there is none or it does not decode.
std::shared_ptr<const WordMap<Translation>> decodeTranslations(LearnLanguage language, const QString &code)
{
    // The result is never null: a missing file, an unknown code and a failed decode all give an
    // empty map. Callers rely on this, because a null map in m_initialTranslations means "still
    // under way".
    auto map = std::make_shared<WordMap<Translation>>();
    try {
        // Only the built-in codes name translation files; anything else is no file name.
        if (NativeLanguage::language(code.toStdString())) {
            if (const auto bytes = readContentFile(language, QLatin1String("vocab_") + code))
                *map = TranslationFile::read(view(*bytes), "vocab_" + code.toStdString() + ".json");
        }
    } catch (...) {
        map->clear();
    }
    return map;
}

} // namespace

// The vocabulary and the native language's translations are decoded side by side; their texts
// are lower-cased for the search at the first search.
void VocabularyStore::startInitialLoad()
{
    if (!m_languageCode.isEmpty()) {
        // Set before the job starts: the null map tells applyVocabulary() to leave the start of
        // the translation load to this job's result.
        m_initialTranslations = InitialTranslations{m_languageCode, nullptr};
        m_background([inbox = m_inbox, language = m_language, code = m_languageCode] {
            auto map = decodeTranslations(language, code);
            inbox->post([map](VocabularyStore &store) {
                if (!store.m_initialTranslations)
                    return;
                store.m_initialTranslations->map = map;
                // If the vocabulary is not here yet, the map just waits in m_initialTranslations
                // and applyVocabulary() picks it up.
                if (store.m_vocabularyArrived)
                    store.startTranslationLoad(true);
            });
        });
    }
    m_background([inbox = m_inbox, language = m_language] {
        std::shared_ptr<const Vocabulary> vocabulary;
        QStringList codes;
        try {
            if (const auto bytes = readContentFile(language, QStringLiteral("vocab"))) {
                // The learning language's own vocabulary can look like a translation file of
                // itself (German: vocab_de); it is no translation.
                for (const NativeLanguage &native : NativeLanguage::all()) {
                    const QString code = QString::fromStdString(native.code);
                    if (code != language.rawValue() && language.contentURL(QLatin1String("vocab_") + code))
                        codes.append(code);
                }
                // Decoded after the codes are gathered, so a vocabulary that fails to decode still
                // leaves the list of translation files intact.
                vocabulary = std::make_shared<const Vocabulary>(VocabularyFile::read(view(*bytes), "vocab.json"));
            }
        } catch (...) {
            vocabulary.reset();
        }
        // Posted on failure too, with a null vocabulary; without this call the loading state would
        // not end.
        inbox->post([vocabulary, codes](VocabularyStore &store) { store.applyVocabulary(vocabulary, codes); });
    });
}

void VocabularyStore::applyVocabulary(std::shared_ptr<const Vocabulary> vocabulary, const QStringList &translatedCodes)
{
    // Means that the job has finished, not that it succeeded. It is set for a null vocabulary as
    // well, or translations arriving later would wait for good.
    m_vocabularyArrived = true;
    if (vocabulary) {
        m_vocabulary = std::move(vocabulary);
        // The search's rows point into the old vocabulary, and the other two hold indexes into
        // those rows, so all three go together, and before the signal, whose handlers may search
        // at once.
        m_search.reset();
        m_searchTranslations.reset();
        m_lastSearch.reset();
        emit vocabularyChanged();
    } else {
        Log::line(QStringLiteral("vocab: missing or unreadable"));
    }
    if (translatedCodes != m_translatedCodes) {
        m_translatedCodes = translatedCodes;
        emit translatedCodesChanged();
    }
    // Without a translation load under way (no native language yet), loading ends here.
    if (!m_initialTranslations || m_initialTranslations->map)
        startTranslationLoad(true);
}

// Not an initial load: it leaves the loading flag and the map decoded at the start alone.
void VocabularyStore::loadTranslations() { startTranslationLoad(false); }

void VocabularyStore::startTranslationLoad(bool initial)
{
    const QString code = m_languageCode;
    // The map decoded beside the vocabulary, unless the native language changed since.
    std::shared_ptr<const WordMap<Translation>> decoded;
    // The map decoded at the start is used at most once. If the code has changed from "fr" to "es"
    // meanwhile, the "fr" map is dropped and the job below reads the "es" file.
    if (initial && m_initialTranslations) {
        if (m_initialTranslations->code == code)
            decoded = std::move(m_initialTranslations->map);
        m_initialTranslations.reset();
    }
    // No language means no file to read, so the empty map is applied at once, without a background
    // job.
    if (code.isEmpty()) {
        setTranslations(noTranslations());
        if (initial)
            setLoading(false);
        return;
    }
    // The code travels with the job so that applyTranslations() can tell whether the result is
    // still wanted.
    m_background([inbox = m_inbox, language = m_language, code, initial, decoded] {
        auto map = decoded ? decoded : decodeTranslations(language, code);
        inbox->post([code, map, initial](VocabularyStore &store) { store.applyTranslations(code, map, initial); });
    });
}

void VocabularyStore::applyTranslations(const QString &code, std::shared_ptr<const WordMap<Translation>> map, bool initial)
{
    // After quick changes of the native language a slower, earlier load can finish last.
    if (code == m_languageCode)
        setTranslations(std::move(map));
    // Loading ends even when the map was for an outdated code and has just been dropped.
    if (initial)
        setLoading(false);
}

// Unlike setLanguageCode() alone, this also stores the choice and reloads. The code must be set
// before loadTranslations(), which reads it from m_languageCode.
void VocabularyStore::setNativeLanguage(const QString &code)
{
    setLanguageCode(code);
    setLanguageChosen(true);
    m_settings.setValue(kSettingKey, code);
    Log::line(QLatin1String("language: native ") + (code.isEmpty() ? QStringLiteral("none") : code));
    loadTranslations();
}

// --- Lookups

const VocabEntry *VocabularyStore::entryOf(const std::string &word) const
{
    return m_vocabulary ? m_vocabulary->entry(word) : nullptr;
}

std::optional<VocabularyStore::CustomWord> VocabularyStore::customWord(const QString &word) const
{
    if (!m_customWords)
        return std::nullopt;
    // Both sides are lower-cased on every call and the list is fetched anew, so one lookup costs a
    // pass over the learner's words. The first match wins, which is the newest word when two
    // differ only in case.
    const std::string key = text::toLower(word.toStdString());
    const std::vector<CustomWord> words = m_customWords();
    for (const CustomWord &w : words) {
        if (text::toLower(w.text) == key)
            return w;
    }
    return std::nullopt;
}

// Here the vocabulary goes before the own word, the reverse of the other lookups: its spelling is
// shown even if the learner typed the word in another case.
QString VocabularyStore::displayWord(const QString &word) const
{
    if (const VocabEntry *entry = entryOf(word.toStdString()))
        return fromUtf8(entry->word);
    if (const auto custom = customWord(word))
        return fromUtf8(custom->text);
    return word;
}

std::optional<Article> VocabularyStore::article(const QString &word) const
{
    // An own word with neither an article nor noArticle falls through to the vocabulary. With
    // noArticle alone, the empty article returned here keeps the vocabulary's from showing.
    if (const auto custom = customWord(word); custom && (custom->article || custom->noArticle))
        return custom->article;
    if (const VocabEntry *entry = entryOf(word.toStdString()))
        return entry->article;
    return std::nullopt;
}

QString VocabularyStore::withArticle(const QString &word) const
{
    const QString display = displayWord(word);
    if (const auto a = article(word))
        return fromUtf8(rawValue(*a)) + QLatin1Char(' ') + display;
    return display;
}

std::optional<QString> VocabularyStore::plural(const QString &word) const
{
    // Own words are laid over field by field: one without a plural still gets the vocabulary's,
    // and example() works the same way.
    if (const auto custom = customWord(word); custom && custom->plural)
        return fromUtf8(*custom->plural);
    if (const VocabEntry *entry = entryOf(word.toStdString()))
        return optionalText(entry->plural);
    return std::nullopt;
}

std::optional<QString> VocabularyStore::example(const QString &word) const
{
    if (const auto custom = customWord(word); custom && custom->example)
        return fromUtf8(*custom->example);
    if (const VocabEntry *entry = entryOf(word.toStdString()))
        return optionalText(entry->example);
    return std::nullopt;
}

std::optional<QString> VocabularyStore::translation(const QString &word) const
{
    // Checked before the language code, so an own translation shows even when no native language
    // is set.
    if (const auto custom = customWord(word); custom && custom->translation && !custom->translation->empty())
        return fromUtf8(*custom->translation);
    if (m_languageCode.isEmpty())
        return std::nullopt;
    if (const VocabEntry *entry = entryOf(word.toStdString())) {
        // Looked up by the entry's own spelling, the key of the translation map, not by the word
        // as passed in.
        if (const auto it = m_translations->find(entry->word); it != m_translations->end())
            return fromUtf8(it->second.word);
    }
    return std::nullopt;
}

std::optional<QString> VocabularyStore::exampleTranslation(const QString &word) const
{
    // The file's sentence translates the vocabulary's example, so it must not appear beside the
    // learner's own. An own word without an example falls through, even if it has an example
    // translation.
    if (const auto custom = customWord(word); custom && custom->example)
        return optionalText(custom->exampleTranslation);
    if (m_languageCode.isEmpty())
        return std::nullopt;
    if (const VocabEntry *entry = entryOf(word.toStdString())) {
        if (const auto it = m_translations->find(entry->word); it != m_translations->end())
            return optionalText(it->second.example);
    }
    return std::nullopt;
}

std::optional<QString> VocabularyStore::meaning(const QString &word) const
{
    // Covers own translations too, since translation() looks there first; the gloss is the last
    // resort.
    if (auto t = translation(word))
        return t;
    if (const VocabEntry *entry = entryOf(word.toStdString()))
        return optionalText(entry->gloss);
    return std::nullopt;
}

CEFRLevel VocabularyStore::effectiveLevel(const VocabEntry &entry)
{
    // A level given in the entry beats the rank. The bounds below are inclusive: rank 1000 is a1,
    // 1001 is a2, 20000 is b2 and 20001 is c1.
    if (entry.level)
        return *entry.level;
    if (entry.rank <= 1000)
        return CEFRLevel::a1;
    if (entry.rank <= 3000)
        return CEFRLevel::a2;
    if (entry.rank <= 8000)
        return CEFRLevel::b1;
    if (entry.rank <= 20000)
        return CEFRLevel::b2;
    return CEFRLevel::c1;
}

std::vector<VocabEntry> VocabularyStore::entries(CEFRLevel level) const
{
    std::vector<VocabEntry> out;
    if (!m_vocabulary)
        return out;
    for (const auto &[key, entry] : m_vocabulary->entries()) {
        if (effectiveLevel(entry) == level)
            out.push_back(entry);
    }
    return out;
}

QStringList VocabularyStore::search(const QString &query, int limit) const
{
    // The limit is checked here because a negative one would become a huge number in the cast to
    // std::size_t below.
    if (!m_vocabulary || limit <= 0)
        return {};
    const std::string raw = query.toStdString();
    const std::string q = text::toLower(trimSpacesAndTabs(raw));
    // Counted in graphemes, not bytes, after trimming: " ö " is one character and finds nothing,
    // although "ö" takes two bytes.
    if (text::graphemeCount(q) < 2)
        return {};
    // The texts are lower-cased here rather than with the load: the load is waited for, the first
    // search seldom comes before the learner opens the Words tab.
    if (!m_search)
        m_search = std::make_shared<const VocabularySearch>(m_vocabulary);
    // Must be built from the current m_search, whose row indexes it stores.
    if (!m_searchTranslations)
        m_searchTranslations = std::make_shared<const VocabularySearch::Translations>(*m_search, *m_translations);
    const bool searchGloss = m_languageCode.isEmpty();
    // "tis" after "ti" looks only at the rows found for "ti"; "ta" after "ti", or deleting a
    // letter, scans everything again. The gloss setting must match as well: rows found without
    // glosses would lack words that match only by their gloss.
    const bool narrows = m_lastSearch && m_lastSearch->searchGloss == searchGloss && q.starts_with(m_lastSearch->query);
    std::vector<std::uint32_t> rows = m_search->matches(q, *m_searchTranslations, searchGloss, narrows ? &m_lastSearch->rows : nullptr);
    const auto found = m_search->ranked(rows, q, static_cast<std::size_t>(limit));
    // Keeps all matched rows, not just the first `limit`, since a longer query may match one that
    // was cut. The rows are moved away here, so ranked() has to run first.
    m_lastSearch = LastSearch{q, searchGloss, std::move(rows)};
    QStringList out;
    out.reserve(static_cast<qsizetype>(found.size()));
    for (const VocabEntry *entry : found)
        out.append(fromUtf8(entry->word));
    return out;
}

const ThemeWorld *VocabularyStore::world(const QString &id) const
{
    if (!m_vocabulary)
        return nullptr;
    const std::string key = id.toStdString();
    const auto &worlds = m_vocabulary->worlds();
    const auto it = std::find_if(worlds.begin(), worlds.end(), [&](const ThemeWorld &w) { return w.id == key; });
    // Points into m_vocabulary, which only the initial load sets, so it is not replaced under the
    // caller later.
    return it == worlds.end() ? nullptr : &*it;
}

bool VocabularyStore::germanTitles() { return QLocale().language() == QLocale::German; }

QString VocabularyStore::lessonTitle(const QString &topic, int number) const
{
    // "My words" also answers for every topic while the vocabulary is not loaded.
    if (m_vocabulary) {
        if (const Topic *t = m_vocabulary->topic(topic.toStdString()))
            return fromUtf8(germanTitles() ? t->titleDE : t->titleEN) + QLatin1Char(' ') + QString::number(number);
    }
    return tr("My words");
}

} // namespace quendal
