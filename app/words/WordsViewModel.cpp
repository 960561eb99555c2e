/*
 * Turns the filter, the search and the stores into the Words tab's two row lists, its counts and
 * the texts around them. A new filter or search, a changed store and the tab's appearance all lead
 * to refresh(), which recomputes everything through WordsListing and emits listChanged. Header,
 * empty state and lesson offer are then worked out from what the last refresh left. The
 * environment supplies only the language, the settings and the launch state; the stores arrive
 * through setStores().
 */
#include "app/words/WordsViewModel.h"

#include <algorithm>

#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/foundation/time/AppTime.h"
#include "app/shell/RootArea.h"
#include "core/text/UnicodeText.h"

namespace quendal {
namespace {

// The same five names that row() uses as keys; a name changed in one place has to change in the
// other.
const QList<QByteArray> kRowRoles{"word", "meaning", "reviewed", "box", "due"};

// Static, because refresh() binds a reference to the result when there is no learning store; a
// local map would be gone by then.
const LearningStore::Words &noStates()
{
    static const LearningStore::Words none;
    return none;
}

const std::vector<SavedWord> &noWords()
{
    static const std::vector<SavedWord> none;
    return none;
}

} // namespace

WordsViewModel::WordsViewModel(QObject *parent)
    : QObject(parent), m_words(kRowRoles, "word"), m_dictionary(kRowRoles, "word")
{
}

WordsViewModel::~WordsViewModel() = default;

void WordsViewModel::setEnvironment(WordsEnvironment *environment)
{
    if (m_environment == environment)
        return;
    m_environment = environment;
    // Without an environment both pointers are null: appear() then uses m_ownLaunch and opens no
    // sheet.
    m_launch = environment ? &environment->launch() : nullptr;
    m_settings = environment ? &environment->settings() : nullptr;
    emit storesChanged();
}

void WordsViewModel::setStores(WordsStores *stores)
{
    // set() runs follow() before it returns, so the lists are already refreshed when this signal
    // goes out.
    if (m_stores.set(stores))
        emit storesChanged();
}

void WordsViewModel::follow()
{
    // Recordings are not watched, as nothing refresh() computes reads them.
    m_stores.watch(WordsStoresFollower::learning | WordsStoresFollower::wordList | WordsStoresFollower::vocabulary,
                   &WordsViewModel::refresh);
    refresh();
}

// ---- Filter and search

void WordsViewModel::setFilter(WordsFilter filter)
{
    if (m_filter == filter)
        return;
    m_filter = filter;
    // Goes out before the refresh, so a slot on filterChanged still sees the old filter's rows;
    // listChanged tells of the new ones.
    emit filterChanged();
    refresh();
}

void WordsViewModel::setFilterValue(Filter filter)
{
    // The cast below goes by number, so both enums must name the filters in one order. A value
    // outside All to Mine is ignored.
    static_assert(int(Filter::Mine) == int(WordsFilter::mine), "Filter follows WordsFilter's order");
    if (filter >= Filter::All && filter <= Filter::Mine)
        setFilter(WordsFilter(int(filter)));
}

QStringList WordsViewModel::filterLabels() const
{
    QStringList labels;
    for (const WordsFilter filter : allWordsFilters)
        labels << label(filter);
    return labels;
}

void WordsViewModel::chooseFilter(int index)
{
    // The index is a place in filterLabels(), which walks the same array: 1 chooses due, while -1
    // or 5 changes nothing.
    if (index >= 0 && index < int(allWordsFilters.size()))
        setFilter(allWordsFilters[std::size_t(index)]);
}

void WordsViewModel::setSearch(const QString &search)
{
    if (m_search == search)
        return;
    // Kept as typed, blanks included: words() trims it for itself, while dictionary() passes it on
    // untrimmed.
    m_search = search;
    emit searchChanged();
    refresh();
}

QString WordsViewModel::searchPrompt() const
{
    // The environment's language; German before it comes.
    const LearnLanguage language =
        m_environment ? m_environment->learner().language() : LearnLanguage(LearnLanguage::de);
    return QStringLiteral("Search %1 or translation").arg(language.displayName());
}

// Imports nothing itself, only shows the own words. When `mine` is chosen already setFilter()
// returns at once, and the list is refreshed by the word list's own change signal.
void WordsViewModel::importSaved() { setFilter(WordsFilter::mine); }

// ---- The list

QVariantMap WordsViewModel::row(const QString &word, Instant now) const
{
    // A missing store still gives a row with all five keys: empty meaning, not reviewed, box 0,
    // not due.
    const VocabularyStore *vocabulary = m_stores ? m_stores->vocabulary() : nullptr;
    const LearningStore *learning = m_stores ? m_stores->learning() : nullptr;
    const std::optional<QString> meaning = vocabulary ? vocabulary->meaning(word) : std::nullopt;
    const std::optional<ReviewState> state = learning ? learning->wordState(word.toStdString()) : std::nullopt;
    // Box 0 alone does not say that a word is new, since a state may be in box 0 too; `reviewed`
    // tells them apart.
    return {{"word", word},
            {"meaning", meaning.value_or(QString())},
            {"reviewed", state.has_value()},
            {"box", state ? int(state->box) : 0},
            {"due", state && state->isDue(now)}};
}

void WordsViewModel::refresh()
{
    const VocabularyStore *vocabulary = m_stores ? m_stores->vocabulary() : nullptr;
    const LearningStore *learning = m_stores ? m_stores->learning() : nullptr;
    const WordListStore *wordList = m_stores ? m_stores->wordList() : nullptr;
    const LearningStore::Words &states = learning ? learning->words() : noStates();
    const std::vector<SavedWord> &own = wordList ? wordList->words() : noWords();
    // Read once for all rows and counts; with several readings a word falling due in between could
    // be counted as due but missing from the due list.
    const Instant now = AppTime::clock().now();

    const std::vector<std::string> listed = WordsListing::words(m_filter, states, own, vocabulary, m_search, now);
    QList<QVariantMap> rows;
    for (const std::string &word : listed)
        rows.append(row(QString::fromStdString(word), now));
    m_words.setRows(rows);

    rows.clear();
    // `listed` is passed so that a word in the first list does not come up again in the second.
    for (const QString &word : WordsListing::dictionary(vocabulary, m_search, listed))
        rows.append(row(word, now));
    m_dictionary.setRows(rows);

    m_stats = WordsListing::stats(states, own, now);
    m_newOwn = WordsListing::newOwnWords(states, own);
    // Last, when both lists, the counts and the new own words belong to the same state; the
    // getters below read all of them.
    emit listChanged();
}

QString WordsViewModel::wordsHeader() const
{
    return m_words.count() == 1 ? QStringLiteral("1 word") : QStringLiteral("%1 words").arg(m_words.count());
}

// The same cap ownLesson() applies, so the title names the number of words the lesson will have:
// 14 new ones give 10.
int WordsViewModel::ownLessonCount() const { return std::min(int(m_newOwn.size()), WordsListing::kOwnLessonSize); }

bool WordsViewModel::showsOwnLesson() const
{
    // Offered only under the two filters that list own words, and not once each of them has a
    // review state.
    return !m_newOwn.empty() && (m_filter == WordsFilter::all || m_filter == WordsFilter::mine);
}

QString WordsViewModel::ownLessonTitle() const
{
    const int count = ownLessonCount();
    return count == 1 ? QStringLiteral("Learn 1 new own word") : QStringLiteral("Learn %1 new own words").arg(count);
}

// One own word is no series to practise.
bool WordsViewModel::showsOwnPractice() const { return m_filter == WordsFilter::mine && m_stats.own >= 2; }

WordsViewModel::EmptyState WordsViewModel::emptyState() const
{
    // Dictionary rows count as content: a search that finds nothing in the learner's list but
    // something in the dictionary is not empty.
    if (m_words.count() > 0 || m_dictionary.count() > 0)
        return EmptyState::None;
    // A search narrows whatever the filter shows: its empty list says so, not that none is there.
    if (!m_search.trimmed().isEmpty())
        return EmptyState::NoMatch;
    switch (m_filter) {
    case WordsFilter::mine:
        return EmptyState::Mine;
    case WordsFilter::due:
        return EmptyState::Due;
    // `all`, `learning` and `mastered` share one text.
    default:
        return EmptyState::Other;
    }
}

QString WordsViewModel::emptyTitle() const
{
    switch (emptyState()) {
    case EmptyState::None: return {};
    case EmptyState::Mine: return QStringLiteral("No own words yet");
    case EmptyState::Due: return QStringLiteral("Nothing due right now");
    case EmptyState::Other: return QStringLiteral("No words here yet");
    case EmptyState::NoMatch: return QStringLiteral("No matches");
    }
    // Only for a value outside the enum; the switch handles each state.
    return {};
}

QString WordsViewModel::emptySymbol() const
{
    switch (emptyState()) {
    case EmptyState::None: return {};
    case EmptyState::Mine: return QStringLiteral("star");
    case EmptyState::Due: return QStringLiteral("checkmark.circle");
    case EmptyState::Other: return QStringLiteral("book.closed");
    case EmptyState::NoMatch: return QStringLiteral("magnifyingglass");
    }
    return {};
}

QString WordsViewModel::emptyDetail() const
{
    const EmptyState state = emptyState();
    if (state == EmptyState::Mine)
        return QStringLiteral("Add a word with + or import a whole list from an AI chat.");
    if (state == EmptyState::NoMatch)
        return QStringLiteral("No word or translation matches “%1”.").arg(m_search.trimmed());
    if (state == EmptyState::Other) {
        // Named as the tab bar names it.
        const std::string_view lessons = kRootTabs[0].title;
        // The text below sends the learner to the first tab by name, so moving another area to the
        // front has to fail the build here.
        static_assert(kRootTabs[0].area == RootArea::way);
        // The title is passed with its length because a string_view need not end in a null
        // character. QLatin1String reads one character per byte, so the title has to stay within
        // Latin-1.
        return QStringLiteral("Finish a lesson on the %1 tab: its words then show up here with article, "
                              "translation and when they come back.")
            .arg(QLatin1String(lessons.data(), qsizetype(lessons.size())));
    }
    // `Due` and `None` have no detail.
    return {};
}

// ---- Actions

QVariantMap WordsViewModel::ownLesson() const
{
    // The words are those of the last refresh, but the clock is read now, so a call in a later
    // second returns the same words under another id.
    const Lesson lesson = WordsListing::ownLesson(m_newOwn, AppTime::clock().now());
    QStringList words;
    for (const std::string &word : lesson.words)
        words << QString::fromStdString(word);
    return {{"id", QString::fromStdString(lesson.id)},
            {"topic", QString::fromStdString(lesson.topic)},
            {"number", lesson.number},
            {"words", words}};
}

QStringList WordsViewModel::ownPracticeWords() const
{
    QStringList words;
    // Read from the store, not from the rows: every own word in its stored spelling, reviewed or
    // not, whatever the search hides.
    if (const WordListStore *wordList = m_stores ? m_stores->wordList() : nullptr)
        for (const SavedWord &word : wordList->words())
            words << QString::fromStdString(word.text);
    return words;
}

void WordsViewModel::appear()
{
    // Words fall due as time passes, which no store signal announces, so rows and counts are
    // worked out again whenever the tab appears.
    refresh();
    // Looked at once per run, on the tab's first appearance; marked before the key is read.
    LaunchHooks &launch = m_launch ? *m_launch : m_ownLaunch;
    // The flag sits in the launch state, not in this model, so a second model with the same
    // environment finds it set and opens no sheet.
    if (launch.wordsSheetApplied)
        return;
    launch.wordsSheetApplied = true;
    const std::optional<QString> sheet =
        m_settings ? m_settings->string(QLatin1String(kLaunchSheetKey)) : std::optional<QString>();
    // An empty optional equals no string, so without settings or without the key nothing opens;
    // neither does any value other than these two.
    if (sheet == QLatin1String("import"))
        emit createWithAiRequested();
    else if (sheet == QLatin1String("add"))
        emit addWordRequested();
}

} // namespace quendal
