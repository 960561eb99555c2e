#pragma once
// The learner's study record for one learning language: words in review, completed lessons,
// days of activity, grammar progress, finished units and quiz-game bests. Lives on the UI
// thread; the content is the truth in memory and "learning<suffix>.json" follows it after every
// saving change, written in order on the process-wide queue "quendal.learning".
//
// A review answer is recorded in one order by every screen:
//   const std::string key = text::toLower(word);
//   ReviewState state = store.wordState(key).value_or(ReviewScheduler::introduce(now, calendar));
//   store.setWordState(key, ReviewScheduler::review(state, correct, pronunciationOK, now, calendar));
//   store.markDay(now);
//   store.save();
// A game score: store.setGame(key, max(present, score)); markDay(now); save().
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/stores/StoreContext.h"
#include "app/foundation/time/Clock.h"
#include "core/json/RecordFields.h"
#include "core/json/StrictJson.h"
#include "core/review/ReviewState.h"
#include "core/time/Calendar.h"
#include "core/time/Instant.h"

namespace quendal {

class LearningStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The service container makes the learning store.")
    Q_PROPERTY(int learnedCount READ learnedCount NOTIFY wordsChanged)
    Q_PROPERTY(int masteredCount READ masteredCount NOTIFY wordsChanged)
    Q_PROPERTY(int streak READ streak NOTIFY daysChanged)

public:
    // A completed lesson: its best stars and its latest completion.
    struct LessonResult {
        std::int64_t stars = 0;
        Instant completed;

        static constexpr auto fields()
        {
            return std::tuple{json::field("stars", &LessonResult::stars),
                              json::field("completed", &LessonResult::completed)};
        }
    };

    // Progress in one grammar topic.
    struct GrammarProgress {
        std::int64_t rounds = 0;
        // Rounds in which every card was right the first time.
        std::int64_t cleanRounds = 0;
        // Ids of the topic's cards that appeared in a round, each once, in no defined order.
        std::vector<std::string> seen;
        std::optional<Instant> last;

        static constexpr auto fields()
        {
            return std::tuple{json::field("rounds", &GrammarProgress::rounds),
                              json::field("cleanRounds", &GrammarProgress::cleanRounds),
                              json::field("seen", &GrammarProgress::seen),
                              json::field("last", &GrammarProgress::last)};
        }
    };

    using Words = std::map<std::string, ReviewState>;
    using Lessons = std::map<std::string, LessonResult>;
    using Days = std::vector<std::string>;
    using Grammar = std::map<std::string, GrammarProgress>;
    using Units = std::map<std::string, Instant>;
    using Games = std::map<std::string, std::int64_t>;

    static constexpr std::size_t kMaxDays = 400;
    static constexpr const char *kQueueName = "quendal.learning";
    static constexpr const char *kFileKey = "learning";

    // Loads the file of the context's learning language, after the writes still queued by an
    // earlier store have reached it.
    explicit LearningStore(const StoreContext &context, QObject *parent = nullptr);
    ~LearningStore() override;

    // The file's path, fixed at construction.
    const QString &path() const { return m_path; }

    // The six collections. Each setter announces a change only when the value differs.
    const Words &words() const { return m_words; }
    void setWords(Words words);
    // The state under the lower-cased word, if it is in review.
    std::optional<ReviewState> wordState(std::string_view word) const;
    // Stores a state under the lower-cased word.
    void setWordState(std::string_view word, const ReviewState &state);

    const Lessons &lessons() const { return m_lessons; }
    void setLessons(Lessons lessons);

    // Day keys, oldest first.
    const Days &days() const { return m_days; }
    void setDays(Days days);

    const Grammar &grammar() const { return m_grammar; }
    void setGrammar(Grammar grammar);

    const Units &units() const { return m_units; }
    void setUnits(Units units);

    const Games &games() const { return m_games; }
    void setGames(Games games);
    // Sets one game key's score (the caller keeps the larger).
    void setGame(const std::string &key, std::int64_t score);

    // Queues a write of the present content and returns at once; writes happen in call order.
    void save();

    // Puts the word into review at `now` unless it is there already; saves only when it added it.
    void addToReview(std::string_view word, Instant now);
    // Records the lesson (never lowering its stars), puts its new words into review, marks the day; saves.
    void completeLesson(const std::string &lessonId, const std::vector<std::string> &words, std::int64_t stars,
                        Instant completed);
    // Records the instant's day as active (a repeat of the last day adds nothing); keeps the
    // last kMaxDays days. Does not save.
    void markDay(Instant instant);
    // Takes the word out of review; saves even when it was not there.
    void resetWord(std::string_view word);
    // Records the unit as done at `date` and marks the day; saves.
    void markUnitDone(const std::string &unitId, Instant date);
    // Records a finished grammar round and marks the day; saves.
    void recordGrammarRound(const std::string &topicId, const std::vector<std::string> &cardIds, bool clean,
                            Instant instant);

    // In review and due at `at`.
    static bool isDue(const ReviewState &state, Instant at) { return state.isDue(at); }

    // How many of the ids are done (an id listed twice counts twice).
    int unitsDone(const std::vector<std::string> &unitIds) const;
    Q_INVOKABLE int unitsDoneCount(const QStringList &unitIds) const;
    // Words in review (box 1 or above) and mastered words (box above 3).
    int learnedCount() const;
    int masteredCount() const;
    // How many of the words (looked up lower-cased; repeats count again) are mastered / in review.
    int mastered(const std::vector<std::string> &words) const;
    Q_INVOKABLE int masteredAmong(const QStringList &words) const;
    int learned(const std::vector<std::string> &words) const;
    Q_INVOKABLE int learnedAmong(const QStringList &words) const;
    // Consecutive active days ending today, or yesterday when today is not active yet.
    int streak() const;
    // The best score of a game at a level; 0 when there is none.
    std::int64_t gameBest(std::string_view game, std::string_view level) const;
    Q_INVOKABLE qint64 gameBestScore(const QString &game, const QString &level) const;
    // The card ids seen in a topic's rounds.
    std::set<std::string> seenCards(const std::string &topicId) const;

    // "<game>-<level>", e.g. "blitz-A1".
    static std::string gameKey(std::string_view game, std::string_view level);
    // The day's name in the user's current calendar: "%04d-%02d-%02d".
    std::string dayKey(Instant instant) const;
    static std::string dayKey(Instant instant, const Calendar &calendar);

signals:
    void wordsChanged();
    void lessonsChanged();
    void daysChanged();
    void grammarChanged();
    void unitsChanged();
    void gamesChanged();

private:
    void load();
    // markDay without announcing; true when the days changed.
    bool appendDay(Instant instant);

    std::shared_ptr<const Clock> m_clock;
    QString m_path;
    Words m_words;
    Lessons m_lessons;
    Days m_days;
    Grammar m_grammar;
    Units m_units;
    Games m_games;
};

} // namespace quendal
