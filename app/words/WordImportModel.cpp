/*
 * Carries a word import from the learner's request, through the answer of an AI chat, to stored
 * words. Opening fills m_setup and connects to the dictionary store; request, notes, level and
 * count then feed prompt(), which copyPrompt() and openChat() hand out. The pasted answer is
 * parsed into m_items, and three sets of lower-cased keys decide which items are kept.
 * refreshItems() turns items, sets and dictionary into the rows shown, so it has to run after a
 * change to them. save() merges the kept items into the word list and can make a road of them.
 */
#include "app/words/WordImportModel.h"

#include <algorithm>

#include "app/foundation/content/SystemSpellingWords.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/devices/Clipboard.h"
#include "app/foundation/devices/UrlOpener.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/LearnerSettings.h"
#include "app/foundation/stores/CustomRoadStore.h"
#include "app/foundation/stores/FreshId.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/foundation/time/AppTime.h"
#include "app/words/WordsEnvironment.h"
#include "app/words/ChatHandOff.h"
#include "app/words/OwnWordForm.h"
#include "app/words/WordImportPrompt.h"
#include "app/words/WordImportReview.h"
#include "core/text/UnicodeText.h"
#include "core/vocabulary/NativeLanguage.h"

namespace quendal {
namespace {

// The stored choices are found by these exact names; renaming one sends the learner back to the
// default.
const QString kLevelKey = QStringLiteral("importLevel");
const QString kCountKey = QStringLiteral("importCount");
const QString kChatKey = QStringLiteral("importChat");

// Items whose words differ only in case share a key, so one tap moves them together.
QString keyOf(const WordImport::Item &item) { return QString::fromStdString(text::toLower(item.word)); }

QString optionalText(const std::optional<std::string> &text)
{
    return text ? QString::fromStdString(*text) : QString();
}

// Only spaces and tabs: a road name keeps its line breaks, as typed.
QString trimSpacesAndTabs(const QString &text)
{
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype begin = 0, end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    // Stopping at begin covers a name of blanks alone: the first loop has then reached the end,
    // and mid() returns an empty text. " Garten\n " becomes "Garten\n", since the line break stops
    // the loop.
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

WordImportModel::WordImportModel(QObject *parent)
    : QObject(parent),
      m_chats({"raw", "name", "symbol", "highlighted"}, "raw", this),
      m_itemRows({"key", "word", "article", "plural", "translation", "example", "kept", "notes"}, "key", this)
{
    // The chats can be listed before open(): without settings, lastChat() falls back to its
    // default.
    refreshChats();
}

WordImportModel::~WordImportModel() = default;

void WordImportModel::open(WordsEnvironment *env)
{
    Setup setup;
    // Without an environment the model still works on defaults: prompt() is empty without a
    // vocabulary, and save() returns false without a word list.
    if (!env) {
        m_settings = nullptr;
        start(std::move(setup));
        return;
    }
    // The stores are held as plain pointers, not owned, so they must live as long as the model
    // uses them.
    setup.vocabulary = env->stores()->vocabulary();
    setup.wordList = env->stores()->wordList();
    setup.customRoads = &env->customRoads();
    open(env->settings(), std::move(setup));
}

void WordImportModel::open(AppSettings &settings, Setup setup)
{
    m_settings = &settings;
    start(std::move(setup));
}

// Can run again on an open model: it swaps stores and devices but leaves the request, the pasted
// answer and the learner's taps as they are.
void WordImportModel::start(Setup setup)
{
    // The old connections go before the setup is replaced; otherwise an earlier store would keep
    // triggering refreshes, and reopening over the same store would run each handler twice.
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_setup = std::move(setup);
    if (!m_setup.clipboard)
        m_setup.clipboard = Clipboard::system();
    if (!m_setup.opener)
        m_setup.opener = UrlOpener::system();
    if (!m_setup.clock)
        m_setup.clock = &AppTime::clock();
    if (!m_setup.spelling)
        m_setup.spelling = SystemSpellingWords::german();
    if (VocabularyStore *vocabulary = m_setup.vocabulary) {
        // The notes, the sample line and the translation language follow the dictionary.
        for (auto signal : {&VocabularyStore::vocabularyChanged, &VocabularyStore::translationsChanged})
            m_connections << connect(vocabulary, signal, this, [this] {
                refreshItems();
                emit promptChanged();
            });
        // The language shows up in two places, the footer and the prompt, hence two signals.
        m_connections << connect(vocabulary, &VocabularyStore::languageCodeChanged, this, [this] {
            emit languageChanged();
            emit promptChanged();
        });
    }
    // New settings and stores can change every derived value, so rows and properties are all
    // announced again, even if the texts typed stayed the same.
    refreshChats();
    refreshItems();
    emit requestChanged();
    emit promptChanged();
    emit languageChanged();
}

// ---- Step 1: the request

void WordImportModel::setSource(Source source)
{
    const bool own = source == Source::Own;
    if (own == m_ownWords || (!own && source != Source::Topic))
        return;
    m_ownWords = own;
    emit requestChanged();
    emit promptChanged();
}

void WordImportModel::setRequest(const QString &request)
{
    if (request == m_request)
        return;
    m_request = request;
    // The clipboard still holds the prompt of the earlier request, so the copied mark must not
    // stay.
    setCopied(false);
    emit requestChanged();
    emit promptChanged();
}

void WordImportModel::setNotes(const QString &notes)
{
    if (notes == m_notes)
        return;
    m_notes = notes;
    setCopied(false);
    emit requestChanged();
    emit promptChanged();
}

QString WordImportModel::level() const
{
    // A stored choice wins as it is, without a check against levelOptions().
    if (const QVariant chosen = m_settings ? m_settings->value(kLevelKey) : QVariant(); chosen.isValid())
        return chosen.toString();
    // Until the learner picks one, the words come at their own level, the nearest offered one
    // above B1.
    const LearnLanguage language =
        m_setup.vocabulary ? m_setup.vocabulary->language() : LearnLanguage(LearnLanguage::de);
    const QString learner =
        m_settings ? LearnerSettings(*m_settings, language).storedLevel().value_or(QString()) : QString();
    const QStringList options = levelOptions();
    if (options.contains(learner))
        return learner;
    // For example, a learner at B2 is not among the options but lies above B1, so the last option,
    // B1, is used; a level that cannot be read gives the first, A1.
    const auto level = levelFromRaw(learner.toStdString());
    return level && *level > CEFRLevel::b1 ? options.back() : options.front();
}

void WordImportModel::setLevel(const QString &level)
{
    // Compared with the level in effect, not the stored one: choosing the level already shown
    // stores nothing, so it goes on following the learner's level.
    if (level == this->level())
        return;
    if (m_settings)
        m_settings->setValue(kLevelKey, level);
    emit requestChanged();
    emit promptChanged();
}

int WordImportModel::count() const { return m_settings ? m_settings->value(kCountKey, 20).toInt() : 20; }

void WordImportModel::setCount(int count)
{
    if (count == this->count())
        return;
    if (m_settings)
        m_settings->setValue(kCountKey, count);
    emit requestChanged();
    emit promptChanged();
}

QStringList WordImportModel::levelOptions() { return {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1")}; }

QVariantList WordImportModel::countOptions() { return {10, 20, 30}; }

QString WordImportModel::requestPlaceholder() const
{
    return m_ownWords ? QStringLiteral("Your words, e.g. Spaten, Gießkanne, Erde")
                      : QStringLiteral("Topic, e.g. work in a garden centre");
}

QString WordImportModel::languageFooter() const
{
    const QString code = m_setup.vocabulary ? m_setup.vocabulary->languageCode() : QString();
    const auto native = NativeLanguage::language(code.toStdString());
    return QStringLiteral("Translations come in %1; you can change the language in the settings.")
        .arg(native ? QString::fromStdString(native->nativeName) : QStringLiteral("English"));
}

QString WordImportModel::prompt() const
{
    // Built anew on each call from the request, notes, settings and dictionary. Code that changes
    // one of these has to emit promptChanged(), or QML keeps showing the earlier text.
    if (!m_setup.vocabulary)
        return {};
    return WordImportPrompt::prompt(*m_setup.vocabulary, m_request, m_ownWords ? 0 : count(), level(), m_notes);
}

// ---- Step 2: the chats

QString WordImportModel::lastChat() const
{
    const QString fallback = QStringLiteral("chatgpt");
    return m_settings ? m_settings->value(kChatKey, fallback).toString() : fallback;
}

void WordImportModel::refreshChats()
{
    // The highlight is worked out here once per refresh, so a newly stored chat shows only after
    // another call.
    const QString last = lastChat();
    QList<QVariantMap> rows;
    for (const AIChat chat : ChatHandOff::kAllChats) {
        const QString raw = ChatHandOff::rawValue(chat);
        rows.append({{QStringLiteral("raw"), raw},
                     {QStringLiteral("name"), ChatHandOff::name(chat)},
                     {QStringLiteral("symbol"), ChatHandOff::symbol(chat)},
                     {QStringLiteral("highlighted"), raw == last}});
    }
    m_chats.setRows(rows);
}

QString WordImportModel::copyLabel() const
{
    return m_copied ? QStringLiteral("Copied – paste it into any AI chat") : QStringLiteral("Only copy (other chat)");
}

QString WordImportModel::copySymbol() const { return m_copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"); }

void WordImportModel::setCopied(bool copied)
{
    if (copied == m_copied)
        return;
    m_copied = copied;
    emit copiedChanged();
}

void WordImportModel::copyPrompt()
{
    // A prompt without a request is never handed out.
    if (!hasRequest() || !m_setup.clipboard)
        return;
    m_setup.clipboard->setText(prompt());
    setCopied(true);
}

// Copying comes before opening, so the prompt can still be pasted by hand if the chat has no
// address to open.
void WordImportModel::openChat(const QString &raw)
{
    const std::optional<AIChat> chat = ChatHandOff::chatFromRaw(raw);
    if (!chat || !hasRequest())
        return;
    copyPrompt();
    // Stored before refreshChats(), which reads this setting back to place the highlight.
    if (m_settings)
        m_settings->setValue(kChatKey, raw);
    refreshChats();
    if (const std::optional<QUrl> url = ChatHandOff::url(*chat, prompt()); url && m_setup.opener)
        ChatHandOff::openChatUrl(*m_setup.opener, *url);
}

// ---- Step 3 and the review

void WordImportModel::setPasted(const QString &pasted)
{
    // The same text is not parsed again, which is why pasteTexts() has to refresh the rows itself
    // in that case.
    if (pasted == m_pasted)
        return;
    m_pasted = pasted;
    // Only what comes from the answer is cleared. m_excluded and m_included stay, so a word left
    // out by hand is still out after an edit elsewhere in the text.
    m_items.clear();
    m_offered.clear();
    for (WordImport::Line &line : WordImport::parseLines(m_pasted.toStdString())) {
        // The key has to be taken before the item is moved from below.
        if (!line.selected)
            m_offered.insert(keyOf(line.item));
        m_items.push_back(std::move(line.item));
    }
    emit pastedChanged();
    refreshItems();
}

void WordImportModel::paste()
{
    if (m_setup.clipboard)
        pasteTexts(m_setup.clipboard->texts());
}

void WordImportModel::pasteTexts(const QStringList &texts)
{
    // A fresh paste forgets the learner's taps, unlike an edit through setPasted(). Both sets are
    // cleared first, so the rows built below already show the starting selection.
    m_excluded.clear();
    m_included.clear();
    const QString pasted = texts.join(QLatin1Char('\n'));
    if (pasted == m_pasted)
        refreshItems();
    else
        setPasted(pasted);
}

bool WordImportModel::isKept(const WordImport::Item &item) const { return isKeptKey(keyOf(item)); }

bool WordImportModel::isKeptKey(const QString &key) const
{
    // A selected line is kept until it is excluded; an offered one is kept only once it is
    // included. Exclusion wins over both, so toggle() must keep a key out of one set when it
    // enters the other.
    return !m_excluded.contains(key) && (!m_offered.contains(key) || m_included.contains(key));
}

std::vector<WordImport::Item> WordImportModel::keptItems() const
{
    std::vector<WordImport::Item> kept;
    for (const WordImport::Item &item : m_items)
        if (isKept(item))
            kept.push_back(item);
    return kept;
}

int WordImportModel::keptCount() const
{
    // Counts with the same test keptItems() uses, so the header, canSave() and save() agree on the
    // number.
    return int(std::count_if(m_items.begin(), m_items.end(), [this](const WordImport::Item &item) { return isKept(item); }));
}

QString WordImportModel::reviewHeader() const
{
    return QStringLiteral("%1 of %2 words selected").arg(keptCount()).arg(totalCount());
}

QString WordImportModel::limitWarning()
{
    return QStringLiteral("At most %1 words at once. Please import fewer words.").arg(kMaxWords);
}

void WordImportModel::toggle(const QString &word)
{
    // Lower-casing again does no harm to a key and turns a word's text into one, so callers may
    // pass either.
    const QString key = QString::fromStdString(text::toLower(word.toStdString()));
    // Take an offered "birne": the first tap includes it, the second moves it to m_excluded, the
    // third moves it back. For a selected word the entry in m_included changes nothing, unless a
    // later edit turns it into an offered line; it then stays kept.
    if (isKeptKey(key)) {
        m_excluded.insert(key);
        m_included.erase(key);
    } else {
        m_excluded.erase(key);
        m_included.insert(key);
    }
    refreshItems();
}

void WordImportModel::refreshItems()
{
    // Null while no dictionary is there; the notes are then made without one.
    const Vocabulary *dictionary = m_setup.vocabulary ? m_setup.vocabulary->vocabulary() : nullptr;
    QList<QVariantMap> rows;
    rows.reserve(qsizetype(m_items.size()));
    for (const WordImport::Item &item : m_items) {
        rows.append({{QStringLiteral("key"), keyOf(item)},
                     {QStringLiteral("word"), QString::fromStdString(item.word)},
                     {QStringLiteral("article"), OwnWordForm::articleText(item.article)},
                     {QStringLiteral("plural"), optionalText(item.plural)},
                     {QStringLiteral("translation"), optionalText(item.translation)},
                     {QStringLiteral("example"), optionalText(item.example)},
                     {QStringLiteral("kept"), isKept(item)},
                     {QStringLiteral("notes"), WordImportReview::notes(item, dictionary, m_setup.spelling.get())}});
    }
    m_itemRows.setRows(rows);
    // Comes after the rows are replaced, so a listener reading counts and rows finds both up to
    // date.
    emit itemsChanged();
}

void WordImportModel::setMakeRoad(bool on)
{
    if (on == m_makeRoad)
        return;
    m_makeRoad = on;
    emit roadChanged();
}

void WordImportModel::setRoadName(const QString &name)
{
    if (name == m_roadName)
        return;
    m_roadName = name;
    emit roadChanged();
}

bool WordImportModel::save()
{
    const std::vector<WordImport::Item> kept = keptItems();
    // The limits are checked here again, before the first merge, so a refused save leaves nothing
    // half stored. Exactly kMaxWords words still pass.
    if (kept.empty() || int(kept.size()) > kMaxWords || !m_setup.wordList)
        return false;
    const Vocabulary *dictionary = m_setup.vocabulary ? m_setup.vocabulary->vocabulary() : nullptr;
    std::vector<std::string> roadWords;
    for (const WordImport::Item &item : kept) {
        const SavedWord word = WordImportReview::savedWord(item, dictionary, m_setup.clock->now());
        m_setup.wordList->merge(word);
        // The road takes the text as stored, which may be the dictionary's spelling, so that its
        // words match the word list.
        roadWords.push_back(word.text);
    }
    // Too few words is no failure: with two kept words both are merged, no road is made and the
    // result is still true.
    if (m_makeRoad && int(roadWords.size()) >= kMinRoadWords && m_setup.customRoads) {
        QString name = trimSpacesAndTabs(m_roadName);
        if (name.isEmpty())
            name = QStringLiteral("Imported words");
        m_setup.customRoads->add(CustomRoad{.id = freshId(),
                                            .name = name.toStdString(),
                                            .words = std::move(roadWords),
                                            .created = m_setup.clock->now()});
    }
    // Sent last, since the sheet closes on it and words and road must be stored by then.
    emit saved();
    return true;
}

} // namespace quendal
