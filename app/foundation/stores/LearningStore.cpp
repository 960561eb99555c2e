/*
 * Holds the study record in memory, answers questions about it and writes it out as one JSON
 * document. The constructor loads the file; later operations change the collections, emit the
 * signals of what changed and queue a snapshot through save(). The collection setters,
 * setWordState(), setGame() and markDay() only announce, so their callers must call save()
 * themselves. Words are looked up by lower-cased text, and days are stored as calendar keys that
 * streak() later walks backwards.
 */
#include "app/foundation/stores/LearningStore.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include <QFileInfo>

#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/time/SerialQueue.h"
#include "app/foundation/files/UserFile.h"
#include "app/foundation/stores/LearningFile.h"
#include "core/json/OrderedFields.h"
#include "core/review/ReviewScheduler.h"
#include "core/text/UnicodeText.h"

namespace quendal {
namespace {

using File = LearningFile;

// Each store asks for the queue by the same name, so load() can wait for writes that another store
// queued.
SerialQueue &saveQueue() { return SerialQueue::shared(QString::fromLatin1(LearningStore::kQueueName)); }

// Makes the key of m_words, so that "Haus" and "haus" share one review state.
std::string lowered(std::string_view word) { return text::toLower(word); }

std::vector<std::string> toStrings(const QStringList &list)
{
    std::vector<std::string> out;
    out.reserve(std::size_t(list.size()));
    for (const QString &s : list)
        out.push_back(s.toStdString());
    return out;
}

// Takes the value by copy so that setters can move into it; the result tells them whether to emit
// their signal.
template <class T> bool assignIfDifferent(T &target, T value)
{
    if (target == value)
        return false;
    target = std::move(value);
    return true;
}

} // namespace

// ---- Store ----

LearningStore::LearningStore(const StoreContext &context, QObject *parent)
    : QObject(parent), m_clock(context.clock), m_path(context.languageFile(QString::fromLatin1(kFileKey)))
{
    context.ensureFolder(); // a failure shows at the first save
    load();
}

LearningStore::~LearningStore() = default;

void LearningStore::load()
{
    // A store of the previous service container may still have writes queued for this file;
    // reading before they land would load stale data and the next save would overwrite theirs.
    saveQueue().drain();

    const std::string fileName = QFileInfo(m_path).fileName().toStdString();
    auto loaded = UserFile::load<File>(m_path, QString::fromLatin1(kFileKey), [&](std::string_view text) {
        return json::decodeDocument<File>(text, fileName);
    });
    // After a failed load the collections stay empty, as they were constructed.
    if (!loaded.isOk())
        return;
    File file = std::move(loaded).value();
    m_words = std::move(file.words);
    m_lessons = std::move(file.lessons);
    m_days = std::move(file.days);
    // An absent collection becomes an empty one, so the rest of the store never deals with the
    // optionals.
    m_grammar = std::move(file.grammar).value_or(Grammar{});
    m_units = std::move(file.units).value_or(Units{});
    m_games = std::move(file.games).value_or(Games{});
}

void LearningStore::save()
{
    // The snapshot is taken here, on the UI thread; the queue only ever sees this copy.
    auto snapshot = std::make_shared<const File>(File{m_words, m_lessons, m_days, m_grammar, m_units, m_games});
    // The task holds the snapshot by shared pointer and its own copy of the path, so it uses
    // nothing of the store and can run after the store is gone.
    saveQueue().enqueue([snapshot, path = m_path] {
        UserFile::encodeAndSave(*snapshot, path, QString::fromLatin1(kFileKey), [](const File &file) {
            // Invalid UTF-8 in an id must not stop every later save.
            return json::encodeOrdered(file).dump(-1, ' ', false, json::Json::error_handler_t::replace);
        });
    });
}

// ---- Collections ----

void LearningStore::setWords(Words words)
{
    // The map is taken as it is: its keys must already be lower-cased, or the lookups by word will
    // miss them.
    if (assignIfDifferent(m_words, std::move(words)))
        emit wordsChanged();
}

std::optional<ReviewState> LearningStore::wordState(std::string_view word) const
{
    const auto it = m_words.find(lowered(word));
    if (it == m_words.end())
        return std::nullopt;
    return it->second;
}

void LearningStore::setWordState(std::string_view word, const ReviewState &state)
{
    // try_emplace leaves an existing entry alone, so one search both adds a new word and finds the
    // old state to compare; an equal state ends without a signal.
    auto [it, inserted] = m_words.try_emplace(lowered(word), state);
    if (!inserted) {
        if (it->second == state)
            return;
        it->second = state;
    }
    emit wordsChanged();
}

void LearningStore::setLessons(Lessons lessons)
{
    if (assignIfDifferent(m_lessons, std::move(lessons)))
        emit lessonsChanged();
}

void LearningStore::setDays(Days days)
{
    if (assignIfDifferent(m_days, std::move(days)))
        emit daysChanged();
}

void LearningStore::setGrammar(Grammar grammar)
{
    if (assignIfDifferent(m_grammar, std::move(grammar)))
        emit grammarChanged();
}

void LearningStore::setUnits(Units units)
{
    if (assignIfDifferent(m_units, std::move(units)))
        emit unitsChanged();
}

void LearningStore::setGames(Games games)
{
    if (assignIfDifferent(m_games, std::move(games)))
        emit gamesChanged();
}

void LearningStore::setGame(const std::string &key, std::int64_t score)
{
    auto [it, inserted] = m_games.try_emplace(key, score);
    if (!inserted) {
        if (it->second == score)
            return;
        it->second = score;
    }
    emit gamesChanged();
}

// ---- Operations ----

void LearningStore::addToReview(std::string_view word, Instant now)
{
    const std::string key = lowered(word);
    // A word already in review keeps its progress, and neither a signal nor a write follows.
    if (m_words.contains(key))
        return;
    m_words.emplace(key, ReviewScheduler::introduce(now, m_clock->calendar()));
    emit wordsChanged();
    save();
}

void LearningStore::completeLesson(const std::string &lessonId, const std::vector<std::string> &words,
                                   std::int64_t stars, Instant completed)
{
    // One calendar serves the whole lesson, so its words are all introduced by the same rules.
    const Calendar calendar = m_clock->calendar();
    bool wordsAdded = false;
    for (const std::string &word : words)
        wordsAdded |= m_words.try_emplace(lowered(word), ReviewScheduler::introduce(completed, calendar)).second;

    // The earlier result is read before the new one is stored, since storing it overwrites the
    // entry this iterator points at.
    const auto present = m_lessons.find(lessonId);
    // No earlier completion counts as 0 stars.
    const std::int64_t before = present == m_lessons.end() ? 0 : present->second.stars;
    // A weaker repeat keeps the better stars but takes the new time: 3 stars before and 2 now are
    // stored as 3 with the latest completion.
    const std::int64_t best = std::max(stars, before);
    const LessonResult result{best, completed};
    const bool lessonUpdated = present == m_lessons.end() || present->second != result;
    m_lessons.insert_or_assign(lessonId, result);

    // Words, lessons and days are all changed before the first signal goes out, so a slot that
    // reads several of them sees the finished lesson.
    const bool dayAdded = appendDay(completed);
    if (wordsAdded)
        emit wordsChanged();
    if (lessonUpdated)
        emit lessonsChanged();
    if (dayAdded)
        emit daysChanged();
    save();
}

void LearningStore::markDay(Instant instant)
{
    if (appendDay(instant))
        emit daysChanged();
}

bool LearningStore::appendDay(Instant instant)
{
    std::string key = dayKey(instant);
    // Only a repeat of the last day is dropped: after the clock went back, an earlier day may come again.
    if (!m_days.empty() && m_days.back() == key)
        return false;
    m_days.push_back(std::move(key));
    // Drops the oldest keys from the front: with 401 entries one goes and 400 stay. A longer list
    // from the file is cut to the same length at the next new day.
    if (m_days.size() > kMaxDays)
        m_days.erase(m_days.begin(), m_days.end() - std::ptrdiff_t(kMaxDays));
    return true;
}

void LearningStore::resetWord(std::string_view word)
{
    if (m_words.erase(lowered(word)) > 0)
        emit wordsChanged();
    save();
}

void LearningStore::markUnitDone(const std::string &unitId, Instant date)
{
    const auto [it, inserted] = m_units.try_emplace(unitId, date);
    // Must be worked out before the date is overwritten below. The inserted flag is needed because
    // a new entry already holds this date and would look unchanged.
    const bool unitChanged = inserted || it->second != date;
    it->second = date;
    const bool dayAdded = appendDay(date);
    if (unitChanged)
        emit unitsChanged();
    if (dayAdded)
        emit daysChanged();
    save();
}

void LearningStore::recordGrammarRound(const std::string &topicId, const std::vector<std::string> &cardIds,
                                       bool clean, Instant instant)
{
    // The first round of a topic creates its entry with zero counts and no seen cards.
    GrammarProgress &progress = m_grammar[topicId];
    progress.rounds += 1;
    if (clean)
        progress.cleanRounds += 1;
    // The set only finds repeats; the vector is what gets stored. With a and b seen, a round of b,
    // c, c appends c once.
    std::unordered_set<std::string> seen(progress.seen.begin(), progress.seen.end());
    for (const std::string &id : cardIds)
        if (seen.insert(id).second)
            progress.seen.push_back(id);
    progress.last = instant;

    const bool dayAdded = appendDay(instant);
    // Needs no comparison, because the round count has gone up in any case.
    emit grammarChanged();
    if (dayAdded)
        emit daysChanged();
    save();
}

// ---- Figures ----

int LearningStore::unitsDone(const std::vector<std::string> &unitIds) const
{
    // Counts over the given list, not over m_units, so finished units outside the list do not
    // matter.
    return int(std::count_if(unitIds.begin(), unitIds.end(),
                             [&](const std::string &id) { return m_units.contains(id); }));
}

int LearningStore::unitsDoneCount(const QStringList &unitIds) const { return unitsDone(toStrings(unitIds)); }

int LearningStore::learnedCount() const
{
    return int(std::count_if(m_words.begin(), m_words.end(), [](const auto &entry) { return entry.second.box >= 1; }));
}

int LearningStore::masteredCount() const
{
    return int(std::count_if(m_words.begin(), m_words.end(), [](const auto &entry) {
        return entry.second.stage() == ReviewState::Stage::mastered;
    }));
}

int LearningStore::mastered(const std::vector<std::string> &words) const
{
    // Runs over the caller's list, so a word given twice counts twice and one not in review counts
    // as not mastered.
    return int(std::count_if(words.begin(), words.end(), [&](const std::string &word) {
        const auto it = m_words.find(lowered(word));
        return it != m_words.end() && it->second.box > 3;
    }));
}

int LearningStore::masteredAmong(const QStringList &words) const { return mastered(toStrings(words)); }

int LearningStore::learned(const std::vector<std::string> &words) const
{
    return int(std::count_if(words.begin(), words.end(), [&](const std::string &word) {
        const auto it = m_words.find(lowered(word));
        return it != m_words.end() && it->second.box >= 1;
    }));
}

int LearningStore::learnedAmong(const QStringList &words) const { return learned(toStrings(words)); }

int LearningStore::streak() const
{
    // Only membership matters here, so the set makes the count independent of repeated or
    // out-of-order keys in m_days.
    const std::set<std::string> active(m_days.begin(), m_days.end());
    const Calendar calendar = m_clock->calendar();
    Instant day = calendar.startOfDay(m_clock->now());
    // A day without practice so far does not end the streak. With the 10th, 11th and 12th active
    // and today the 13th, counting starts at the 12th and gives 3; if yesterday is missing too,
    // the loop ends at once with 0.
    if (!active.contains(dayKey(day, calendar)))
        day = calendar.addDays(day, -1);
    int count = 0;
    while (active.contains(dayKey(day, calendar))) {
        ++count;
        // Steps by calendar days rather than by 24 hours, so days of another length are not
        // skipped or counted twice.
        const Instant before = calendar.addDays(day, -1);
        if (calendar.date(before) >= calendar.date(day))
            break; // the calendar cannot step back: count no further
        day = before;
    }
    return count;
}

std::int64_t LearningStore::gameBest(std::string_view game, std::string_view level) const
{
    // A score is found only if it was stored under a key of the same form, so callers of setGame()
    // should build theirs with gameKey().
    const auto it = m_games.find(gameKey(game, level));
    return it == m_games.end() ? 0 : it->second;
}

qint64 LearningStore::gameBestScore(const QString &game, const QString &level) const
{
    return gameBest(game.toStdString(), level.toStdString());
}

std::set<std::string> LearningStore::seenCards(const std::string &topicId) const
{
    const auto it = m_grammar.find(topicId);
    if (it == m_grammar.end())
        return {};
    return {it->second.seen.begin(), it->second.seen.end()};
}

std::string LearningStore::gameKey(std::string_view game, std::string_view level)
{
    std::string key(game);
    key += '-';
    key += level;
    return key;
}

std::string LearningStore::dayKey(Instant instant) const { return dayKey(instant, m_clock->calendar()); }

// Takes the calendar as an argument so that a loop such as the one in streak() fetches it from the
// clock just once.
std::string LearningStore::dayKey(Instant instant, const Calendar &calendar) { return calendar.date(instant).key(); }

} // namespace quendal
