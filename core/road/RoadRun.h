#pragma once
// One run along a sound road: where the car is, the gate it stands at and what happened there,
// the score, and the effects the scene should play; with every rule that moves a run on. Pure:
// the rules keep no clock, each takes the current time from its caller. The road session calls
// them; the observable wrapper (RoadGame) tells views what changed.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/road/RoadLevel.h"
#include "core/road/RoadTexts.h"
#include "core/road/TakePhone.h"
#include "core/time/Instant.h"
#include "core/visuals/SoundVisuals.h"

namespace quendal {

// The car's eased position on a drive from `from` to `to` lasting `duration` seconds, `elapsed`
// seconds after it began: quadratic ease in and out, clamped to the two ends (a zero duration
// or a not-a-number progress is already at `to`).
double easedRoadPosition(double from, double to, double elapsed, double duration);

struct RoadRun {
    // Road positions count in gates: gate k stands at k, the start line at −1, the finish at the
    // number of words.
    static constexpr double kDriveSeconds = 1.15;
    static constexpr double kShortestResume = 0.45;
    static constexpr int kHearts = 3;
    static constexpr double kBurstLifetime = 2.0;

    RoadLevel level;
    RoadTexts::Lookup texts = [](std::string_view key) { return std::string(key); };
    // The learning language: the advice for a blocking sound speaks of its sounds.
    std::string language = "de";

    int index = 0;  // current gate
    int tries = 0;  // failed tries at the current gate
    int streak = 0; // gates opened in a row by a passing take
    int bestStreak = 0;
    int hearts = kHearts;
    int skips = 0;
    RoadPhase phase = RoadPhase::idle;
    std::optional<std::string> hint;
    std::optional<std::string> note;
    std::optional<std::string> flaggedSound; // the phone class that blocked the gate
    bool heardSpeech = false;
    bool passedBySkip = false; // the gate was opened by a skip or a soft pass
    // The gate was opened unjudged: its word is unknown to the pronunciation check.
    bool listenOnlyPass = false;
    std::vector<RoadAttempt> attempts; // one per opened gate, in gate order
    std::optional<Instant> driveStartedAt; // none while the car stands
    double driveFrom = -1;
    double driveTo = 0;
    double restPosition = -1;
    std::optional<Instant> openedAt;
    std::optional<Instant> blockedAt;
    std::optional<Instant> arrivedAt;
    std::optional<Instant> finishedAt;
    std::vector<RoadBurst> bursts; // oldest first
    std::optional<RoadPhase> pausedFrom;
    std::vector<TakePhone> lastPhones;
    bool lastIncomplete = false;
    std::optional<IndexRange> drillRange; // the drilled syllable, indices into lastPhones
    std::optional<std::size_t> drillTarget; // index into lastPhones of the checked phone
    int drillTries = 0; // drill takes at this gate
    std::optional<std::vector<TakePhone>> drillResult;
    bool drillPassed = false;
    int softPasses = 0;
    std::vector<RoadGateCard> cards; // parallel to level.words
    bool revealed = false;
    std::optional<Article> heardArticle;
    double currentDriveDuration = kDriveSeconds;

    RoadRun() = default;
    explicit RoadRun(RoadLevel l) : level(std::move(l)) {}

    // ---- Derived values.
    // The card of the current gate, when cards reach that far.
    const RoadGateCard *currentCard() const;
    // The mode as the learner meets it now: repeatAfter once revealed, or for an article gate
    // without a known article.
    RoadGateMode currentMode() const;
    // What the learner must say: "das Haus" at recall and article gates whose card has an
    // article, else the word. Revealing does not change it.
    std::string expectedAnswer() const;
    // The word at the current gate (the last word past the end, empty on a road without words).
    std::string currentWord() const;
    int passedCount() const;
    int firstTryCount() const;
    // 3 without skips or soft passes, 2 with one or two, 1 with more.
    int stars() const;
    // False while idle, waiting, paused or finished.
    bool isRunning() const;
    // The car's position at `now`.
    double position(Instant now) const;

    // ---- Rules.
    // Begins (or restarts) the run at the start line; level and cards stay.
    void start(Instant now);
    // Drives from one position to another; without a duration the standard 1.15 s.
    void beginDrive(Instant now, std::optional<double> duration, double from, double to);
    // Freezes a running run where it is; nothing when it is not running.
    void pause(Instant now);
    // Drives the rest of a paused drive: 1.15 s per gate left, at least 0.45 s.
    void resumeDrive(Instant now);
    // Ends a drive: at the next gate, or at the finish.
    void arrive(Instant now);
    // Presents the current gate again.
    void announce();
    // The learner has started a take.
    void listen();
    // Judges a take (one entry per word of the answer); true when the gate opened.
    bool assess(const std::vector<TakeWord> &words, Instant now);
    // Opens the gate for a passing take.
    void pass(Instant now);
    // Blocks the gate for a wrong article.
    void answerArticle(Article heard, Article correct, Instant now);
    // Opens the gate without a passing take, spending a heart while any are left.
    void skip(Instant now);
    // Lets the learner through after repeated failures.
    void softPass(Instant now);
    // Opens the gate unjudged for a word the pronunciation check cannot judge: no streak, no
    // first-try credit, no sparkle, and a note saying so.
    void listenOnly(Instant now);
    // The learner chooses how to go on.
    void decide();
    // The syllable of the last take that holds the sound to practise.
    std::optional<IndexRange> syllableToDrill() const;
    // Enters the drill of a syllable inside lastPhones.
    void startDrill(IndexRange range);
    // Judges one drill take (the syllable's phones only); true when the target phone was not flagged.
    bool recordDrillAttempt(const std::vector<TakePhone> &phones);

private:
    void openGate(bool passed, bool heartSpent, bool bySkip, Instant now);
    void clearGate();
    void clearDrill();
};

} // namespace quendal
