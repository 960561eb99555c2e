/*
 * Keeps the learner's words of one language in memory, newest additions first, and mirrors them to
 * a file and to a model for the views. Words are matched by their lower-cased text, not by id. The
 * editing methods change the list, announce it with wordsChanged, which refreshes the model, and
 * then save; setWords() only announces, so its caller has to save.
 */
#include "app/foundation/stores/WordListStore.h"

#include <QFileInfo>
#include <QPointer>

#include "app/foundation/time/Clock.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/files/UserFile.h"
#include "app/foundation/stores/FreshId.h"
#include "core/text/UnicodeText.h"

namespace quendal {
namespace {

const QString kWordsKey = QStringLiteral("words");

} // namespace

WordListStore::WordListStore(const StoreContext &context, QObject *parent)
    : QObject(parent),
      m_clock(context.clock),
      // Each learning language keeps its own words; German's file keeps its old name.
      m_file(context.languageFile(QStringLiteral("words"))),
      m_wordModel(SavedWord::viewRoles(), "id", this)
{
    // Connected before anyone outside can connect, so the model is refreshed first and later
    // listeners find it up to date.
    connect(this, &WordListStore::wordsChanged, this, [this] { m_wordModel.setRows(variantRows(m_words)); });
    const std::string fileName = QFileInfo(m_file).fileName().toStdString();
    auto loaded = UserFile::load<std::vector<SavedWord>>(m_file, kWordsKey, [&](std::string_view text) {
        return json::decodeDocument<std::vector<SavedWord>>(text, fileName);
    });
    // When loading fails the list stays empty and the store remains usable.
    if (loaded.isOk())
        m_words = std::move(loaded).value();
    // Loading emits no signal, so the first rows are set by hand.
    m_wordModel.setRows(variantRows(m_words));
}

WordListStore::~WordListStore() = default;

void WordListStore::setWords(std::vector<SavedWord> words)
{
    if (words == m_words)
        return;
    m_words = std::move(words);
    emit wordsChanged();
}

void WordListStore::save()
{
    // Sorted keys come for free: the JSON object type keeps its members in key order.
    UserFile::encodeAndSave(m_words, m_file, kWordsKey, [](const std::vector<SavedWord> &words) {
        return json::encode(words).dump(2);
    });
}

void WordListStore::upsert(const SavedWord &word)
{
    // A match is replaced whole and in place, including its id and date, and optional fields
    // absent from the new word are lost; merge() keeps them. The save at the end runs even when
    // nothing changed.
    const int at = indexOf(word.text);
    if (at >= 0) {
        if (m_words[std::size_t(at)] != word) {
            m_words[std::size_t(at)] = word;
            emit wordsChanged();
        }
    } else {
        m_words.insert(m_words.begin(), word);
        emit wordsChanged();
    }
    save();
}

void WordListStore::merge(const SavedWord &word)
{
    const int at = indexOf(word.text);
    if (at < 0) {
        m_words.insert(m_words.begin(), word);
        emit wordsChanged();
        save();
        return;
    }
    // Works on a copy, so that the comparison below can tell whether anything changed. The listed
    // word's id, text, date and source are kept.
    SavedWord merged = m_words[std::size_t(at)];
    // Copies only a value that is present: merging a word with a translation but no plural
    // replaces the translation and leaves the listed plural alone.
    auto take = [](auto &mine, const auto &theirs) {
        if (theirs)
            mine = theirs;
    };
    // The article and the learner's "no article" exclude each other.
    if (word.article) {
        merged.article = word.article;
        merged.noArticle.reset();
    } else if (word.noArticle.value_or(false)) {
        // Only a true value counts. If "der" is listed and the incoming word has noArticle true,
        // the article is cleared; an incoming false changes neither field.
        merged.noArticle = true;
        merged.article.reset();
    }
    take(merged.plural, word.plural);
    take(merged.translation, word.translation);
    take(merged.example, word.example);
    take(merged.exampleTranslation, word.exampleTranslation);
    take(merged.translationSource, word.translationSource);
    if (merged != m_words[std::size_t(at)]) {
        m_words[std::size_t(at)] = std::move(merged);
        emit wordsChanged();
    }
    save();
}

std::optional<SavedWord> WordListStore::add(const std::string &text, std::optional<std::string> source)
{
    std::string trimmed = text::trim(text);
    if (trimmed.empty()) {
        // An entry without text could be neither shown nor matched again.
        Log::warn(Log::Area::store, QStringLiteral("words: empty word not added"));
        return std::nullopt;
    }
    const int at = indexOf(trimmed);
    // A word already listed is returned as it stands: the new source is ignored, and nothing is
    // announced or saved.
    if (at >= 0)
        return m_words[std::size_t(at)];
    // The text is moved out only now, after the lookup that needed it.
    SavedWord word{.id = freshId(), .text = std::move(trimmed), .addedAt = now(), .source = std::move(source)};
    m_words.insert(m_words.begin(), word);
    emit wordsChanged();
    save();
    return word;
}

bool WordListStore::contains(const std::string &text) const { return indexOf(text) >= 0; }

void WordListStore::remove(const std::string &text)
{
    const std::string key = text::toLower(text);
    // Erases every entry with this key, not just the first one that indexOf() would find.
    const auto removed = std::erase_if(m_words, [&](const SavedWord &w) { return text::toLower(w.text) == key; });
    if (removed > 0)
        emit wordsChanged();
    save();
}

WordListStore::WordSource WordListStore::wordSource() const
{
    QPointer<const WordListStore> store(this);
    // The returned function may outlive the store: the guarded pointer turns null when the store
    // is destroyed, and callers then get an empty list. Otherwise each call returns a copy of the
    // words at that moment.
    return [store] { return store ? store->words() : std::vector<SavedWord>{}; };
}

bool WordListStore::addText(const QString &text, const QString &source)
{
    std::optional<std::string> tag;
    // An empty source from the views means none, so it is stored as absent and not as an empty
    // string.
    if (!source.isEmpty())
        tag = source.toStdString();
    // True also when the word was already listed; false only when nothing is left of the text
    // after trimming.
    return add(text.toStdString(), std::move(tag)).has_value();
}

bool WordListStore::hasText(const QString &text) const { return contains(text.toStdString()); }

void WordListStore::removeText(const QString &text) { remove(text.toStdString()); }

int WordListStore::indexOf(const std::string &text) const
{
    // The text is compared untrimmed, so callers trim first where that matters, as add() does. The
    // scan runs from the front and returns the first match, or -1 when there is none.
    const std::string key = text::toLower(text);
    for (std::size_t i = 0; i < m_words.size(); ++i)
        if (text::toLower(m_words[i].text) == key)
            return int(i);
    return -1;
}

Instant WordListStore::now() const { return m_clock->now(); }

} // namespace quendal
