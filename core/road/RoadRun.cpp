/*
 * Moves a run along its road by changing phase, with the caller supplying the time. A drive set
 * off by start, beginDrive or resumeDrive ends in arrive, at a gate or at the finish. At a gate,
 * listen and assess handle a take, which opens the gate or blocks it; skip and softPass open it
 * without a passing take. Each opening goes through openGate, which adds one attempt, and the
 * score is counted from these. The drill methods work on lastPhones, which assess fills. Except
 * for pause, the rules do not check the phase, so the caller must keep the order of calls.
 */
#include "core/road/RoadRun.h"

#include <algorithm>
#include <cmath>

namespace quendal {

namespace {

// A take is incomplete when its first three sounds all score below this (the start was cut off).
constexpr double kMissingStartScore = -4.0;
// A flagged first sound this bad, with another flagged sound, marks an incomplete word.
constexpr double kLostFirstSoundScore = -6.0;
// assess looks at the first three phones, so this must not go below 3. At 4, a word of three
// sounds is never judged as missing its start.
constexpr std::size_t kMissingStartMinPhones = 4;

} // namespace

double easedRoadPosition(double from, double to, double elapsed, double duration)
{
    double p = elapsed / duration;
    if (!(p < 1.0)) // one or more, or not a number
        p = 1.0;
    else if (p < 0.0)
        p = 0.0;
    // The two halves meet at 0.5, so the car does not jump. A quarter of the time covers 2 × 0.25
    // × 0.25 = 0.125 of the way, three quarters cover 1 − 0.5 × 0.5 / 2 = 0.875.
    const double e = p < 0.5 ? 2.0 * p * p : 1.0 - (2.0 - 2.0 * p) * (2.0 - 2.0 * p) / 2.0;
    return from + e * (to - from);
}

const RoadGateCard *RoadRun::currentCard() const
{
    if (index >= 0 && static_cast<std::size_t>(index) < cards.size())
        return &cards[static_cast<std::size_t>(index)];
    return nullptr;
}

namespace {

RoadGateMode levelMode(const RoadLevel &level, int index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < level.modes.size())
        return level.modes[static_cast<std::size_t>(index)];
    return RoadGateMode::repeatAfter;
}

} // namespace

RoadGateMode RoadRun::currentMode() const
{
    const RoadGateMode m = levelMode(level, index);
    // openGate and answerArticle both set revealed, so an open gate reads as repeatAfter too,
    // whatever the level says.
    if (revealed)
        return RoadGateMode::repeatAfter;
    if (m == RoadGateMode::article) {
        const RoadGateCard *card = currentCard();
        if (!card || !card->article)
            return RoadGateMode::repeatAfter;
    }
    return m;
}

std::string RoadRun::currentWord() const
{
    // Without words, last would be −1, below the lower bound of the clamp, which std::clamp does
    // not allow.
    if (level.words.empty())
        return {};
    const auto last = static_cast<int>(level.words.size()) - 1;
    return level.words[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

std::string RoadRun::expectedAnswer() const
{
    const std::string word = currentWord();
    // Takes the level's own mode, not currentMode: that one turns to repeatAfter once revealed,
    // and the article would drop out of the answer.
    const RoadGateMode m = levelMode(level, index);
    const RoadGateCard *card = currentCard();
    if ((m == RoadGateMode::recall || m == RoadGateMode::article) && card && card->article)
        return std::string(rawValue(*card->article)) + " " + word;
    return word;
}

int RoadRun::passedCount() const
{
    return static_cast<int>(std::count_if(attempts.begin(), attempts.end(), [](const RoadAttempt &a) { return a.passed; }));
}

int RoadRun::firstTryCount() const
{
    return static_cast<int>(
        std::count_if(attempts.begin(), attempts.end(), [](const RoadAttempt &a) { return a.passed && a.tries == 0; }));
}

int RoadRun::stars() const
{
    // Skips and soft passes weigh the same: one skip and two soft passes make 3, so one star.
    // Gates opened by listenOnly cost nothing here.
    const int n = skips + softPasses;
    return n == 0 ? 3 : n <= 2 ? 2 : 1;
}

bool RoadRun::isRunning() const
{
    switch (phase) {
    case RoadPhase::idle:
    case RoadPhase::waiting:
    case RoadPhase::paused:
    case RoadPhase::finished:
        return false;
    default:
        return true;
    }
}

double RoadRun::position(Instant now) const
{
    if (!driveStartedAt)
        return restPosition;
    // Once the duration is over this stays at driveTo; the drive itself ends only when the caller
    // calls arrive.
    return easedRoadPosition(driveFrom, driveTo, now.secondsSince(*driveStartedAt), currentDriveDuration);
}

void RoadRun::clearDrill()
{
    drillRange.reset();
    drillTarget.reset();
    drillResult.reset();
    drillPassed = false;
}

// What start and arrival both forget about the gate the car stood at.
void RoadRun::clearGate()
{
    tries = 0;
    hint.reset();
    note.reset();
    flaggedSound.reset();
    openedAt.reset();
    blockedAt.reset();
    passedBySkip = false;
    listenOnlyPass = false;
    lastPhones.clear();
    lastIncomplete = false;
    clearDrill();
    // Kept out of clearDrill, so that announce and a new drill at the same gate do not set the
    // count back.
    drillTries = 0;
    revealed = false;
    heardArticle.reset();
}

void RoadRun::start(Instant now)
{
    clearGate();
    softPasses = 0;
    index = 0;
    streak = 0;
    bestStreak = 0;
    hearts = kHearts;
    skips = 0;
    attempts.clear();
    heardSpeech = false;
    bursts.clear();
    finishedAt.reset();
    beginDrive(now, std::nullopt, -1, 0);
}

void RoadRun::beginDrive(Instant now, std::optional<double> duration, double from, double to)
{
    driveFrom = from;
    driveTo = to;
    driveStartedAt = now;
    // Set to the target at once, so the car rests there as soon as driveStartedAt is cleared.
    // pause must therefore store the true position first.
    restPosition = to;
    currentDriveDuration = duration.value_or(kDriveSeconds);
    pausedFrom.reset();
    phase = RoadPhase::driving;
}

void RoadRun::pause(Instant now)
{
    // Also stops a second pause from overwriting pausedFrom with paused.
    if (!isRunning())
        return;
    pausedFrom = phase;
    // Must come before the reset below: without driveStartedAt, position would return the drive's
    // target and the car would jump ahead.
    if (driveStartedAt)
        restPosition = position(now);
    driveStartedAt.reset();
    phase = RoadPhase::paused;
}

void RoadRun::resumeDrive(Instant now)
{
    const double left = driveTo - restPosition;
    // With 0.5 left the drive takes 1.15 × 0.5 = 0.575 s; with 0.2 left, 0.23 s is raised to 0.45
    // s. One gate or more takes the standard time.
    const double duration = left < 1.0 ? std::max(kDriveSeconds * left, kShortestResume) : kDriveSeconds;
    beginDrive(now, duration, restPosition, driveTo);
}

void RoadRun::arrive(Instant now)
{
    driveStartedAt.reset();
    std::erase_if(bursts, [&](const RoadBurst &b) { return now.secondsSince(b.at) > kBurstLifetime; });
    // With 3 words the gates are 0 to 2, and a drive to 3 ends the run. A road without words
    // finishes at its first arrival, since 0 >= 0.
    if (driveTo >= static_cast<double>(level.words.size())) {
        finishedAt = now;
        phase = RoadPhase::finished;
        return;
    }
    index = static_cast<int>(std::lround(driveTo));
    clearGate();
    arrivedAt = now;
    phase = RoadPhase::announcing;
}

void RoadRun::announce()
{
    // Unlike arrive, this keeps tries, hint, flaggedSound and revealed, so the gate's earlier
    // failures still count.
    note.reset();
    pausedFrom.reset();
    clearDrill();
    phase = RoadPhase::announcing;
}

void RoadRun::listen()
{
    heardSpeech = false;
    note.reset();
    phase = RoadPhase::listening;
}

bool RoadRun::assess(const std::vector<TakeWord> &words, Instant now)
{
    // Words without a result are left out and the rest run on as one list. When both words of "das
    // Haus" have phones, the checks of the start look at "das".
    std::vector<TakePhone> phones;
    for (const TakeWord &word : words)
        if (word)
            phones.insert(phones.end(), word->begin(), word->end());
    lastPhones = phones;
    if (phones.empty()) {
        // Nothing the check could judge: the gate opens, but the word was never heard as right.
        listenOnly(now);
        return true;
    }

    const auto flaggedCount = std::count_if(phones.begin(), phones.end(), [](const TakePhone &p) { return p.flagged(); });
    const auto checkableCount =
        std::count_if(phones.begin(), phones.end(), [](const TakePhone &p) { return p.checkable; });
    // Two flagged of 4 checkable phones give 0.5 and count as incomplete; 2 of 5 give 0.4 and do
    // not. The max keeps the divisor above zero when nothing is checkable.
    bool incomplete = flaggedCount >= 2
        && static_cast<double>(flaggedCount) / static_cast<double>(std::max<std::ptrdiff_t>(checkableCount, 1)) >= 0.5;
    const TakePhone &first = phones.front();
    // Catches a lost start in a long word: 2 flagged of 10 miss the half above, but a first sound
    // at −7 still makes the take incomplete.
    if (first.flagged() && first.gop && *first.gop < kLostFirstSoundScore && flaggedCount >= 2)
        incomplete = true;
    // Goes by the scores alone, so a take can be incomplete, and the gate stay shut, with no phone
    // flagged.
    const bool startMissing = phones.size() >= kMissingStartMinPhones
        && std::all_of(phones.begin(), phones.begin() + 3, [](const TakePhone &p) {
               return p.checkable && p.gop && *p.gop < kMissingStartScore;
           });
    incomplete = incomplete || startMissing;
    lastIncomplete = incomplete;

    // A flagged sound outside focusSounds does not block the gate by itself, though it has already
    // counted towards incomplete.
    const auto admitted = [&](const TakePhone &p) {
        return p.flagged() && (!level.focusSounds || level.focusSounds->contains(p.phoneClass));
    };
    const auto blocking = std::find_if(phones.begin(), phones.end(), admitted);
    if (blocking == phones.end() && !incomplete) {
        pass(now);
        return true;
    }

    ++tries;
    streak = 0;
    // An incomplete take gets advice on the whole word even if a blocking sound was found, and no
    // sound is named.
    if (blocking != phones.end() && !incomplete) {
        flaggedSound = blocking->phoneClass;
        hint = RoadTexts::flaggedSoundHint(blocking->phoneClass, blocking->competitor, language, texts);
    } else {
        flaggedSound.reset();
        hint = texts(startMissing ? RoadTexts::startMissing : RoadTexts::wholeWord);
    }
    blockedAt = now;
    bursts.push_back({RoadBurst::Kind::dust, now});
    phase = RoadPhase::blocked;
    return false;
}

// Records the opened gate and stands at it: the answer counts as shown from now on.
void RoadRun::openGate(bool passed, bool heartSpent, bool bySkip, Instant now)
{
    // Must be recorded before revealed is set below, or every attempt would say that the answer
    // had been shown.
    attempts.push_back({currentWord(), tries, passed, heartSpent, revealed});
    revealed = true;
    openedAt = now;
    passedBySkip = bySkip;
    hint.reset();
    phase = RoadPhase::passed;
}

void RoadRun::pass(Instant now)
{
    ++streak;
    bestStreak = std::max(bestStreak, streak);
    openGate(true, false, false, now);
    bursts.push_back({RoadBurst::Kind::sparkle, now});
    flaggedSound.reset();
    note.reset();
}

void RoadRun::answerArticle(Article heard, Article correct, Instant now)
{
    ++tries;
    streak = 0;
    heardArticle = heard;
    flaggedSound.reset();
    hint = RoadTexts::filled(texts(RoadTexts::wrongArticle),
                             {std::string(rawValue(correct)), currentWord(), std::string(rawValue(heard))});
    // The next try at this gate is asked as repeatAfter, while expectedAnswer still contains the
    // article.
    revealed = true;
    blockedAt = now;
    bursts.push_back({RoadBurst::Kind::dust, now});
    phase = RoadPhase::blocked;
}

void RoadRun::skip(Instant now)
{
    // Read before the count drops, so the attempt tells whether this skip paid. Without hearts the
    // gate opens all the same, and the skip still counts against the stars.
    const bool spendsHeart = hearts > 0;
    if (spendsHeart)
        --hearts;
    ++skips;
    streak = 0;
    openGate(false, spendsHeart, true, now);
    flaggedSound.reset();
    note.reset();
}

void RoadRun::softPass(Instant now)
{
    // Costs no heart, but lowers the stars as a skip does.
    ++softPasses;
    streak = 0;
    openGate(false, false, true, now);
    note = texts(RoadTexts::softPass); // the blocking sound stays on show
}

void RoadRun::listenOnly(Instant now)
{
    // Neither skips nor softPasses grows, so the stars stay, and the streak is neither raised nor
    // broken.
    openGate(false, false, false, now);
    listenOnlyPass = true;
    note = texts(RoadTexts::listenOnly);
    flaggedSound.reset();
}

void RoadRun::decide()
{
    pausedFrom.reset();
    phase = RoadPhase::decide;
}

std::optional<IndexRange> RoadRun::syllableToDrill() const
{
    // An incomplete take has no single syllable to blame, so none is offered.
    if (lastIncomplete || lastPhones.empty())
        return std::nullopt;
    auto target = lastPhones.end();
    // The same class may occur several times in the word, so the phone must be flagged as well. If
    // none fits, the first flagged phone is taken, even one outside focusSounds.
    if (flaggedSound)
        target = std::find_if(lastPhones.begin(), lastPhones.end(),
                              [&](const TakePhone &p) { return p.flagged() && p.phoneClass == *flaggedSound; });
    if (target == lastPhones.end())
        target = std::find_if(lastPhones.begin(), lastPhones.end(), [](const TakePhone &p) { return p.flagged(); });
    if (target == lastPhones.end())
        return std::nullopt;
    const auto at = static_cast<std::size_t>(target - lastPhones.begin());
    std::vector<std::string> classes;
    classes.reserve(lastPhones.size());
    for (const TakePhone &p : lastPhones)
        classes.push_back(p.phoneClass);
    // The upper end is exclusive: a syllable from 2 to 5 holds phones 2, 3 and 4.
    for (const IndexRange &syllable : SoundVisuals::syllables(classes))
        if (syllable.lower <= at && at < syllable.upper)
            return syllable;
    return std::nullopt;
}

void RoadRun::startDrill(IndexRange range)
{
    drillRange = range;
    drillTarget.reset();
    // Keeps the search inside lastPhones when the range reaches past its end. If no phone in the
    // range is flagged, drillTarget stays empty and no drill take can pass.
    const std::size_t upper = std::min(range.upper, lastPhones.size());
    const auto firstFlagged = [&](auto &&matches) -> std::optional<std::size_t> {
        for (std::size_t i = range.lower; i < upper; ++i)
            if (lastPhones[i].flagged() && matches(lastPhones[i]))
                return i;
        return std::nullopt;
    };
    if (flaggedSound)
        drillTarget = firstFlagged([&](const TakePhone &p) { return p.phoneClass == *flaggedSound; });
    if (!drillTarget)
        drillTarget = firstFlagged([](const TakePhone &) { return true; });
    drillResult.reset();
    drillPassed = false;
    phase = RoadPhase::drill;
}

bool RoadRun::recordDrillAttempt(const std::vector<TakePhone> &phones)
{
    // The take is kept and counted even when it cannot be judged below.
    drillResult = phones;
    ++drillTries;
    if (!drillRange || !drillTarget || *drillTarget < drillRange->lower)
        return false;
    // The drill take starts at the syllable, not at the word: with a syllable from 3 and the
    // target at 4, phone 1 of the take is checked. A take too short to reach it returns false.
    const std::size_t k = *drillTarget - drillRange->lower;
    if (k >= phones.size())
        return false;
    drillPassed = !phones[k].flagged();
    return drillPassed;
}

} // namespace quendal
