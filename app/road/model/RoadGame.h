/*
 * Offers one RoadRun to QML and to C++ side by side. Plain values are properties whose getters
 * convert strings and enums; instants, phone lists, attempts and cards have getters and signals
 * but no property, so they are for C++ callers. Reads go straight to m_run, while writes go
 * through edit(), the one place from which signals arise. The setters replace a single value
 * without running a rule; the rule methods hand over to RoadRun, may change several values at
 * once, and take the time as an argument instead of reading a clock.
 */
#pragma once
// One road run as views and the scene observe it: the run's fields (core/road/RoadRun.h) with a
// signal each, emitted only when a rule or an assignment really changed the value, then
// changed() once. Level and the standard drive duration are constant. The road session creates
// it per run, calls the rules with the current time and assigns the few fields it owns; the
// play screen assigns the cards. UI thread only.
#include <optional>
#include <vector>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/stores/WordProgressStore.h"
#include "app/speech/PronunciationAssessor.h"
#include "core/road/RoadRun.h"

namespace quendal {

// QML can name this type and its enums but cannot create an object of it. Getters that return a
// reference point into m_run: they show later changes and end with this object, so copy what must
// last longer. A new observable value needs four things: a getter, a signal, a comparison in
// announceChanges() and, if QML reads it, a property line.
class RoadGame : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A road session makes the road game.")
    Q_PROPERTY(QString levelId READ levelId CONSTANT FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(int gateCount READ gateCount CONSTANT FINAL)
    Q_PROPERTY(int index READ index NOTIFY indexChanged FINAL)
    Q_PROPERTY(int tries READ tries NOTIFY triesChanged FINAL)
    Q_PROPERTY(int streak READ streak NOTIFY streakChanged FINAL)
    Q_PROPERTY(int bestStreak READ bestStreak NOTIFY bestStreakChanged FINAL)
    Q_PROPERTY(int hearts READ hearts NOTIFY heartsChanged FINAL)
    Q_PROPERTY(int skips READ skips NOTIFY skipsChanged FINAL)
    Q_PROPERTY(int softPasses READ softPasses NOTIFY softPassesChanged FINAL)
    Q_PROPERTY(Phase phase READ phaseValue NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString hint READ hintText NOTIFY hintChanged FINAL)
    Q_PROPERTY(QString note READ noteText NOTIFY noteChanged FINAL)
    Q_PROPERTY(QString flaggedSound READ flaggedSoundText NOTIFY flaggedSoundChanged FINAL)
    Q_PROPERTY(bool heardSpeech READ heardSpeech NOTIFY heardSpeechChanged FINAL)
    Q_PROPERTY(bool passedBySkip READ passedBySkip NOTIFY passedBySkipChanged FINAL)
    Q_PROPERTY(bool listenOnlyPass READ listenOnlyPass NOTIFY listenOnlyPassChanged FINAL)
    Q_PROPERTY(bool revealed READ revealed NOTIFY revealedChanged FINAL)
    Q_PROPERTY(bool lastIncomplete READ lastIncomplete NOTIFY lastIncompleteChanged FINAL)
    Q_PROPERTY(int drillTries READ drillTries NOTIFY drillTriesChanged FINAL)
    Q_PROPERTY(bool drillPassed READ drillPassed NOTIFY drillPassedChanged FINAL)
    Q_PROPERTY(GateMode currentMode READ currentModeValue NOTIFY currentModeChanged FINAL)
    Q_PROPERTY(QString expectedAnswer READ expectedAnswerText NOTIFY expectedAnswerChanged FINAL)
    Q_PROPERTY(int passedCount READ passedCount NOTIFY passedCountChanged FINAL)
    Q_PROPERTY(int firstTryCount READ firstTryCount NOTIFY firstTryCountChanged FINAL)
    Q_PROPERTY(int stars READ stars NOTIFY starsChanged FINAL)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged FINAL)

public:
    using Level = RoadLevel;
    using Kind = RoadLevelKind;
    using GateCard = RoadGateCard;
    using Attempt = RoadAttempt;
    using Burst = RoadBurst;
    using PhoneResult = PronunciationAssessor::PhoneResult;
    using WordResult = PronunciationAssessor::WordResult;
    using Trend = WordProgressStore::Trend;

    // The run's phase and gate mode as the views read them, in the order of RoadPhase and
    // RoadGateMode; capitalised: QML reads enum values only so (RoadGame.Finished).
    enum class Phase {
        // The position is the value, and phaseValue() casts it straight across: Armed is 4 here
        // and has to be 4 in RoadPhase. Insert a new phase at the same place in both enums.
        Idle,
        Waiting,
        Driving,
        Announcing,
        Armed,
        Listening,
        Assessing,
        Passed,
        Blocked,
        Note,
        Decide,
        Drill,
        Paused,
        // The static assertion in the source file compares this value, 13, with
        // RoadPhase::finished. A phase inserted above in one enum alone makes it 14 against 13 and
        // stops the build; a phase added below would go unnoticed.
        Finished,
    };
    // Registers the enum with the meta-object system, which the property of type Phase and the
    // names in QML rely on. It has to follow the enum's declaration.
    Q_ENUM(Phase)
    enum class GateMode { RepeatAfter, Recall, Article };
    Q_ENUM(GateMode)

    static constexpr double driveDuration = RoadRun::kDriveSeconds;

    // The run of `level` in the learning language `language` ("de", "en", "fa"), idle. `texts`
    // turns the rules' English texts into the interface language (default: the application's
    // translations).
    explicit RoadGame(Level level, std::string language = "de", RoadTexts::Lookup texts = {}, QObject *parent = nullptr);
    ~RoadGame() override;

    // Everything at once, for snapshots.
    const RoadRun &run() const { return m_run; }
    const Level &level() const { return m_run.level; }
    QString levelId() const { return QString::fromStdString(m_run.level.id); }
    QString title() const { return QString::fromStdString(m_run.level.title); }
    // The level has one gate per word: a level of 8 words gives 8. The cast is there because the
    // property is an int and size() is unsigned.
    int gateCount() const { return int(m_run.level.words.size()); }

    int index() const { return m_run.index; }
    int tries() const { return m_run.tries; }
    int streak() const { return m_run.streak; }
    int bestStreak() const { return m_run.bestStreak; }
    int hearts() const { return m_run.hearts; }
    int skips() const { return m_run.skips; }
    int softPasses() const { return m_run.softPasses; }
    RoadPhase phase() const { return m_run.phase; }
    // The QML property named phase reads this method; phase() gives C++ callers the rules' own
    // enum.
    Phase phaseValue() const { return Phase(int(m_run.phase)); }
    const std::optional<std::string> &hint() const { return m_run.hint; }
    QString hintText() const;
    const std::optional<std::string> &note() const { return m_run.note; }
    QString noteText() const;
    const std::optional<std::string> &flaggedSound() const { return m_run.flaggedSound; }
    QString flaggedSoundText() const;
    bool heardSpeech() const { return m_run.heardSpeech; }
    bool passedBySkip() const { return m_run.passedBySkip; }
    bool listenOnlyPass() const { return m_run.listenOnlyPass; }
    const std::vector<Attempt> &attempts() const { return m_run.attempts; }
    const std::optional<Instant> &driveStartedAt() const { return m_run.driveStartedAt; }
    double driveFrom() const { return m_run.driveFrom; }
    double driveTo() const { return m_run.driveTo; }
    double restPosition() const { return m_run.restPosition; }
    const std::optional<Instant> &openedAt() const { return m_run.openedAt; }
    const std::optional<Instant> &blockedAt() const { return m_run.blockedAt; }
    const std::optional<Instant> &arrivedAt() const { return m_run.arrivedAt; }
    const std::optional<Instant> &finishedAt() const { return m_run.finishedAt; }
    const std::vector<Burst> &bursts() const { return m_run.bursts; }
    std::optional<RoadPhase> pausedFrom() const { return m_run.pausedFrom; }
    // Converts the list anew at each call. Keep the result in a variable instead of calling this
    // once per phone, and do not expect later changes to show in it.
    std::vector<PhoneResult> lastPhones() const;
    bool lastIncomplete() const { return m_run.lastIncomplete; }
    std::optional<IndexRange> drillRange() const { return m_run.drillRange; }
    std::optional<std::size_t> drillTarget() const { return m_run.drillTarget; }
    int drillTries() const { return m_run.drillTries; }
    // Also a fresh conversion per call; the optional is empty as long as the run holds no drill
    // result.
    std::optional<std::vector<PhoneResult>> drillResult() const;
    bool drillPassed() const { return m_run.drillPassed; }
    // Held by this class and not by the run. start() clears it, and so does arrive() unless the
    // run finishes there.
    std::optional<Trend> lastTrend() const { return m_lastTrend; }
    const std::vector<GateCard> &cards() const { return m_run.cards; }
    bool revealed() const { return m_run.revealed; }
    std::optional<Article> heardArticle() const { return m_run.heardArticle; }
    double currentDriveDuration() const { return m_run.currentDriveDuration; }

    const GateCard *currentCard() const { return m_run.currentCard(); }
    RoadGateMode currentMode() const { return m_run.currentMode(); }
    // Casts by number like phaseValue(): Recall is 1 in both enums.
    GateMode currentModeValue() const { return GateMode(int(m_run.currentMode())); }
    std::string expectedAnswer() const { return m_run.expectedAnswer(); }
    QString expectedAnswerText() const;
    int passedCount() const { return m_run.passedCount(); }
    int firstTryCount() const { return m_run.firstTryCount(); }
    int stars() const { return m_run.stars(); }
    bool isRunning() const { return m_run.isRunning(); }
    // Depends on the moment asked for as well as on the run, so there is no signal for it. A
    // caller that animates asks again with a new time.
    double position(Instant at) const { return m_run.position(at); }

    // What the play screen and the road session assign.
    void setCards(std::vector<GateCard> cards);
    // The road session's own phases: waiting, armed, assessing and note.
    void setPhase(RoadPhase phase);
    // Changes the text alone and leaves the phase as it is; entering the note phase with a text
    // takes setPhase() as well. nullopt clears the text.
    void setNote(std::optional<std::string> note);
    // Assigning the value already held is silent: two calls with true in a row, starting from
    // false, emit revealedChanged() and changed() once.
    void setRevealed(bool revealed);
    void setHeardSpeech(bool heard);
    void setHeardArticle(std::optional<Article> article);
    // Set it after arriving at the gate it belongs to, because arrive() clears an earlier trend
    // unless the run is finished. nullopt clears it.
    void setLastTrend(std::optional<Trend> trend);

    // The rules (RoadRun), with the current time from the caller.
    void start(Instant now);
    void beginDrive(Instant now, std::optional<double> duration, double from, double to);
    void pause(Instant now);
    void resumeDrive(Instant now);
    void arrive(Instant now);
    void announce();
    void listen();
    // Returns the rule's result after the signals have gone out, so directly connected receivers
    // have already reacted when the caller sees it.
    bool assess(const std::vector<WordResult> &words, Instant now);
    void pass(Instant now);
    void answerArticle(Article heard, Article correct, Instant now);
    void skip(Instant now);
    void softPass(Instant now);
    void decide();
    // A question that changes nothing and so emits nothing. startDrill() takes a plain range, so
    // check the optional before passing it on.
    std::optional<IndexRange> syllableToDrill() const { return m_run.syllableToDrill(); }
    void startDrill(IndexRange range);
    // Like assess(), it returns the rule's result after the signals. The phones are copied into
    // the rules' type, so the caller's list stays as it was.
    bool recordDrillAttempt(const std::vector<PhoneResult> &phones);

signals:
    // The signals carry no value; a receiver reads the getter. Because they follow the finished
    // change, a receiver of indexChanged() that reads phase() already gets the new phase.
    void indexChanged();
    void triesChanged();
    void streakChanged();
    void bestStreakChanged();
    void heartsChanged();
    void skipsChanged();
    void phaseChanged();
    void hintChanged();
    void noteChanged();
    void flaggedSoundChanged();
    void heardSpeechChanged();
    void passedBySkipChanged();
    void listenOnlyPassChanged();
    void attemptsChanged();
    void driveStartedAtChanged();
    void driveFromChanged();
    void driveToChanged();
    void restPositionChanged();
    void openedAtChanged();
    void blockedAtChanged();
    void arrivedAtChanged();
    void finishedAtChanged();
    void burstsChanged();
    void pausedFromChanged();
    void lastPhonesChanged();
    void lastIncompleteChanged();
    void drillRangeChanged();
    void drillTargetChanged();
    void drillTriesChanged();
    void drillResultChanged();
    void drillPassedChanged();
    void softPassesChanged();
    void lastTrendChanged();
    void cardsChanged();
    void revealedChanged();
    void heardArticleChanged();
    void currentDriveDurationChanged();
    // Derived values.
    void currentModeChanged();
    // Compared by its computed text, so a step to another gate with the same answer does not emit
    // it.
    void expectedAnswerChanged();
    void passedCountChanged();
    void firstTryCountChanged();
    void starsChanged();
    void runningChanged();
    // After any of the above, once per rule or assignment.
    void changed();

private:
    // Applies `edit` to the run and announces what it changed.
    template <class Edit> auto edit(Edit &&change);
    // Called by edit() once the change is made; `before` must be a copy taken ahead of it.
    void announceChanges(const RoadRun &before, std::optional<Trend> trendBefore);

    // Change it through edit() only: a direct assignment after construction would alter the value
    // while views keep showing the old one.
    RoadRun m_run;
    // Not part of what run() returns, so a snapshot that needs the trend has to read lastTrend()
    // too.
    std::optional<Trend> m_lastTrend;
};

} // namespace quendal
