/*
 * Loads a language's content files and hands out pointers into maps the store owns. The
 * constructor reads and sorts the grammar index and mirrors it into rows for the views. The other
 * lookups build a file name from an id or level and go through cached(), which loads on a miss and
 * signals a new entry. Failures are not kept there, so the next call retries, whereas
 * translations() remembers a failed load as an empty file. Ids pass isSafeId() before they become
 * part of a file name.
 */
#include "app/foundation/content/ContentStore.h"

#include <algorithm>
#include <exception>
#include <optional>

#include <QVariantMap>

#include "app/foundation/content/ContentFile.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/text/Utf8.h"
#include "core/json/StrictJson.h"

namespace quendal {
namespace {

QList<QVariantMap> indexRows(const std::vector<GrammarIndexEntry> &index)
{
    QList<QVariantMap> rows;
    rows.reserve(static_cast<qsizetype>(index.size()));
    for (const GrammarIndexEntry &e : index) {
        rows.append(QVariantMap{
            {QStringLiteral("id"), QString::fromStdString(e.id)},
            {QStringLiteral("level"), fromUtf8(rawValue(e.level))},
            {QStringLiteral("title"), QString::fromStdString(e.title)},
            {QStringLiteral("term"), QString::fromStdString(e.term)},
            {QStringLiteral("order"), static_cast<qint64>(e.order)},
            {QStringLiteral("cards"), static_cast<qint64>(e.cards)},
        });
    }
    return rows;
}

// The named file decoded as T; nothing on any failure.
template <class T> std::optional<T> loadContent(LearnLanguage language, const QString &name)
{
    const auto bytes = readContentFile(language, name);
    if (!bytes)
        return std::nullopt;
    try {
        // The reader takes the bare name; the extension is added only for the name handed to the
        // decoder.
        const std::string fileName = (name + QLatin1String(".json")).toStdString();
        return json::decodeDocument<T>(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())), fileName);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

ContentStore::ContentStore(LearnLanguage language, QObject *parent)
    : QObject(parent), m_language(language), m_grammarIndexModel({"id", "level", "title", "term", "order", "cards"}, "id", this)
{
    auto index = loadContent<std::vector<GrammarIndexEntry>>(m_language, QStringLiteral("grammar-index"));
    if (!index) {
        Log::line(QStringLiteral("content: grammar-index.json missing"));
        return;
    }
    std::stable_sort(index->begin(), index->end(),
                     [](const GrammarIndexEntry &a, const GrammarIndexEntry &b) { return a.order < b.order; });
    m_grammarIndex = std::move(*index);
    // Built from the member after sorting, since `index` has been moved from; the rows therefore
    // have the same order as grammarIndex().
    m_grammarIndexModel.setRows(indexRows(m_grammarIndex));
}

ContentStore::~ContentStore() = default;

std::vector<GrammarIndexEntry> ContentStore::grammarEntries(CEFRLevel level) const
{
    std::vector<GrammarIndexEntry> out;
    std::copy_if(m_grammarIndex.begin(), m_grammarIndex.end(), std::back_inserter(out),
                 [level](const GrammarIndexEntry &e) { return e.level == level; });
    return out;
}

std::vector<CEFRLevel> ContentStore::grammarLevels() const
{
    std::vector<CEFRLevel> out;
    // This list sets the order of the result, whatever the index order: a C1 entry ahead of an A1
    // entry still gives A1, C1. A level not listed here is never returned.
    for (CEFRLevel level : {CEFRLevel::a1, CEFRLevel::a2, CEFRLevel::b1, CEFRLevel::b2, CEFRLevel::c1}) {
        if (std::any_of(m_grammarIndex.begin(), m_grammarIndex.end(), [level](const GrammarIndexEntry &e) { return e.level == level; }))
            out.push_back(level);
    }
    return out;
}

bool ContentStore::isSafeId(std::string_view id)
{
    // Plain substring tests: "a..b" is refused too, while a single dot or an empty id passes.
    return id.find('/') == std::string_view::npos && id.find('\\') == std::string_view::npos
        && id.find("..") == std::string_view::npos;
}

template <class T, class Key, class Cache>
const T *ContentStore::cached(Cache &cache, const Key &key, const QString &fileName, void (ContentStore::*changed)())
{
    if (const auto it = cache.find(key); it != cache.end())
        return &it->second;
    auto value = loadContent<T>(m_language, fileName);
    if (!value)
        return nullptr;
    // The caches are std::map, whose nodes do not move on later inserts, and entries are never
    // erased here. That keeps returned pointers valid.
    const auto it = cache.emplace(Key(key), std::move(*value)).first;
    // Emitted after the insert, so a slot asking for the same key finds the entry instead of
    // loading it again.
    emit(this->*changed)();
    return &it->second;
}

const GrammarTopic *ContentStore::topic(std::string_view id)
{
    const GrammarTopic *found = nullptr;
    if (isSafeId(id))
        found = cached<GrammarTopic>(m_topics, std::string(id), QLatin1String("grammar-") + fromUtf8(id), &ContentStore::topicsChanged);
    // An unsafe id also ends up here and is logged. Only the log line is limited to once per id; a
    // missing topic is still looked for on every call. The insert runs only when nothing was
    // found, so a topic that loads on its first request is not recorded.
    if (!found && m_loggedMissingTopics.insert(std::string(id)).second)
        Log::line(QLatin1String("content: grammar-") + fromUtf8(id) + QLatin1String(".json missing or invalid"));
    return found;
}

const LevelUnits *ContentStore::units(CEFRLevel level)
{
    // The name comes from an enum value, not from content, so no isSafeId() check is needed.
    return cached<LevelUnits>(m_units, level, QLatin1String("units-") + fromUtf8(rawValue(level)), &ContentStore::unitsChanged);
}

const Dialog *ContentStore::dialog(std::string_view id)
{
    if (!isSafeId(id))
        return nullptr;
    return cached<Dialog>(m_dialogs, std::string(id), QLatin1String("dialog-") + fromUtf8(id), &ContentStore::dialogsChanged);
}

const ListeningText *ContentStore::listening(std::string_view id)
{
    if (!isSafeId(id))
        return nullptr;
    return cached<ListeningText>(m_listenings, std::string(id), QLatin1String("listening-") + fromUtf8(id),
                                 &ContentStore::listeningsChanged);
}

const ReadingText *ContentStore::reading(std::string_view id)
{
    if (!isSafeId(id))
        return nullptr;
    return cached<ReadingText>(m_readings, std::string(id), QLatin1String("reading-") + fromUtf8(id), &ContentStore::readingsChanged);
}

const ContentStore::TextTranslations &ContentStore::translations(std::string_view topicId, std::string_view nativeCode)
{
    // Static because a reference is returned: every "nothing" answer refers to this one empty map.
    static const TextTranslations none;
    if (nativeCode.empty() || !isSafeId(nativeCode))
        return none;
    auto file = m_translations.find(nativeCode);
    if (file == m_translations.end()) {
        // A failed load is remembered as an empty file, so it is not tried again.
        auto loaded = loadContent<std::map<std::string, std::map<std::string, std::string>>>(m_language, QLatin1String("grammar-tr-") + fromUtf8(nativeCode));
        GrammarTranslations decoded;
        // Copied into maps with a transparent comparator, so that the lookup below can take a
        // string_view without building a string.
        if (loaded) {
            for (auto &[topic, texts] : *loaded)
                decoded.emplace(topic, TextTranslations(texts.begin(), texts.end()));
        }
        file = m_translations.emplace(std::string(nativeCode), std::move(decoded)).first;
        // Also sent after a failed load, because the empty file is a new entry too.
        emit translationsChanged();
    }
    const auto topic = file->second.find(topicId);
    return topic == file->second.end() ? none : topic->second;
}

QStringList ContentStore::grammarLevelCodes() const
{
    QStringList out;
    for (CEFRLevel level : grammarLevels())
        out.append(fromUtf8(rawValue(level)));
    return out;
}

} // namespace quendal
