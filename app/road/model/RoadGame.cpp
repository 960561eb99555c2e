/*
 * Wraps a RoadRun in a QObject and turns changes of its state into signals. A mutator hands its
 * work as a lambda to edit(), which copies the run and the trend, runs the lambda and lets
 * announceChanges() compare old with new. Signals go out after the whole change is in place, so a
 * receiver of one signal can read the other values and find them up to date. The getters here turn
 * the run's standard strings and TakePhone lists into the types that Qt and the assessor use.
 */
#include "app/road/model/RoadGame.h"

#include <type_traits>
#include <utility>

#include "app/road/model/RoadPhones.h"
#include "app/road/model/RoadTextLookup.h"

namespace quendal {

// phaseValue() casts through int, so equal numbers are all that ties the two enums together. Two
// phases swapped in the middle leave the last value as it is and still compile; keep the order by
// hand.
static_assert(int(RoadGame::Phase::Finished) == int(RoadPhase::finished), "Phase follows RoadPhase's order");
static_assert(int(RoadGame::GateMode::Article) == int(RoadGateMode::article), "GateMode follows RoadGateMode's order");

namespace {

// An unset text becomes a null QString, which QML shows as an empty string. Code that must tell
// unset from empty reads the optional, for example through hint().
QString text(const std::optional<std::string> &s) { return s ? QString::fromStdString(*s) : QString(); }

} // namespace

RoadGame::RoadGame(Level level, std::string language, RoadTexts::Lookup texts, QObject *parent)
    : QObject(parent), m_run(std::move(level))
{
    // Assigned without edit(): nothing can be connected to the signals while the constructor runs.
    m_run.language = std::move(language);
    // An empty lookup, the default argument, selects the application's translations.
    m_run.texts = texts ? std::move(texts) : applicationRoadTexts();
}

RoadGame::~RoadGame() = default;

QString RoadGame::hintText() const { return text(m_run.hint); }
QString RoadGame::noteText() const { return text(m_run.note); }
QString RoadGame::flaggedSoundText() const { return text(m_run.flaggedSound); }
QString RoadGame::expectedAnswerText() const { return QString::fromStdString(m_run.expectedAnswer()); }

std::vector<RoadGame::PhoneResult> RoadGame::lastPhones() const { return phoneResults(m_run.lastPhones); }

// Keeps two cases apart: nullopt when the run holds no drill result, an empty list when it holds
// one without phones.
std::optional<std::vector<RoadGame::PhoneResult>> RoadGame::drillResult() const
{
    if (!m_run.drillResult)
        return std::nullopt;
    return phoneResults(*m_run.drillResult);
}

// The return type is deduced from the body, so this definition has to stand above the methods that
// call it. The lambda runs before edit() returns, which is why callers may capture their
// parameters by reference.
template <class Edit> auto RoadGame::edit(Edit &&change)
{
    // A full copy, because the change works on m_run in place; a reference would compare the run
    // with itself and no signal would go out.
    const RoadRun before = m_run;
    const std::optional<Trend> trendBefore = m_lastTrend;
    // A void call leaves nothing to store, hence the two branches. The other branch holds the
    // result back until the signals are out.
    if constexpr (std::is_void_v<std::invoke_result_t<Edit>>) {
        change();
        announceChanges(before, trendBefore);
    } else {
        auto result = change();
        announceChanges(before, trendBefore);
        return result;
    }
}

// Compares field by field and emits the signals on the way. A field added to RoadRun needs its own
// line here: without it a change of that field alone emits nothing, not even changed().
void RoadGame::announceChanges(const RoadRun &before, std::optional<Trend> trendBefore)
{
    bool any = false;
    // Takes the signal as a member pointer, so one lambda serves values of different types; they
    // need an == that compares by content.
    const auto check = [&](const auto &old, const auto &now, void (RoadGame::*signal)()) {
        if (old == now)
            return;
        any = true;
        emit(this->*signal)();
    };
    // This is the live run, not a copy. If a receiver changes the game during these checks, the
    // later ones compare with the newer values.
    const RoadRun &r = m_run;
    check(before.index, r.index, &RoadGame::indexChanged);
    check(before.tries, r.tries, &RoadGame::triesChanged);
    check(before.streak, r.streak, &RoadGame::streakChanged);
    check(before.bestStreak, r.bestStreak, &RoadGame::bestStreakChanged);
    check(before.hearts, r.hearts, &RoadGame::heartsChanged);
    check(before.skips, r.skips, &RoadGame::skipsChanged);
    check(before.phase, r.phase, &RoadGame::phaseChanged);
    check(before.hint, r.hint, &RoadGame::hintChanged);
    check(before.note, r.note, &RoadGame::noteChanged);
    check(before.flaggedSound, r.flaggedSound, &RoadGame::flaggedSoundChanged);
    check(before.heardSpeech, r.heardSpeech, &RoadGame::heardSpeechChanged);
    check(before.passedBySkip, r.passedBySkip, &RoadGame::passedBySkipChanged);
    check(before.listenOnlyPass, r.listenOnlyPass, &RoadGame::listenOnlyPassChanged);
    check(before.attempts, r.attempts, &RoadGame::attemptsChanged);
    check(before.driveStartedAt, r.driveStartedAt, &RoadGame::driveStartedAtChanged);
    check(before.driveFrom, r.driveFrom, &RoadGame::driveFromChanged);
    check(before.driveTo, r.driveTo, &RoadGame::driveToChanged);
    check(before.restPosition, r.restPosition, &RoadGame::restPositionChanged);
    check(before.openedAt, r.openedAt, &RoadGame::openedAtChanged);
    check(before.blockedAt, r.blockedAt, &RoadGame::blockedAtChanged);
    check(before.arrivedAt, r.arrivedAt, &RoadGame::arrivedAtChanged);
    check(before.finishedAt, r.finishedAt, &RoadGame::finishedAtChanged);
    check(before.bursts, r.bursts, &RoadGame::burstsChanged);
    check(before.pausedFrom, r.pausedFrom, &RoadGame::pausedFromChanged);
    check(before.lastPhones, r.lastPhones, &RoadGame::lastPhonesChanged);
    check(before.lastIncomplete, r.lastIncomplete, &RoadGame::lastIncompleteChanged);
    check(before.drillRange, r.drillRange, &RoadGame::drillRangeChanged);
    check(before.drillTarget, r.drillTarget, &RoadGame::drillTargetChanged);
    check(before.drillTries, r.drillTries, &RoadGame::drillTriesChanged);
    check(before.drillResult, r.drillResult, &RoadGame::drillResultChanged);
    check(before.drillPassed, r.drillPassed, &RoadGame::drillPassedChanged);
    check(before.softPasses, r.softPasses, &RoadGame::softPassesChanged);
    // The trend lives outside RoadRun, so its old value comes in as a parameter of its own.
    check(trendBefore, m_lastTrend, &RoadGame::lastTrendChanged);
    check(before.cards, r.cards, &RoadGame::cardsChanged);
    check(before.revealed, r.revealed, &RoadGame::revealedChanged);
    check(before.heardArticle, r.heardArticle, &RoadGame::heardArticleChanged);
    check(before.currentDriveDuration, r.currentDriveDuration, &RoadGame::currentDriveDurationChanged);
    // From here to stars and isRunning the values are computed on both copies, so it does not
    // matter which field moved them. If passedCount() goes from 2 to 3 its signal goes out; if
    // attempts change and it stays 2, only attemptsChanged does.
    check(before.currentMode(), r.currentMode(), &RoadGame::currentModeChanged);
    check(before.expectedAnswer(), r.expectedAnswer(), &RoadGame::expectedAnswerChanged);
    check(before.passedCount(), r.passedCount(), &RoadGame::passedCountChanged);
    check(before.firstTryCount(), r.firstTryCount(), &RoadGame::firstTryCountChanged);
    check(before.stars(), r.stars(), &RoadGame::starsChanged);
    check(before.isRunning(), r.isRunning(), &RoadGame::runningChanged);
    if (any)
        emit changed();
}

void RoadGame::setCards(std::vector<GateCard> cards)
{
    // The move happens inside the lambda, after edit() has copied the old cards, so the comparison
    // sees both lists.
    edit([&] { m_run.cards = std::move(cards); });
}

void RoadGame::setPhase(RoadPhase phase)
{
    edit([&] { m_run.phase = phase; });
}

void RoadGame::setNote(std::optional<std::string> note)
{
    edit([&] { m_run.note = std::move(note); });
}

void RoadGame::setRevealed(bool revealed)
{
    edit([&] { m_run.revealed = revealed; });
}

void RoadGame::setHeardSpeech(bool heard)
{
    edit([&] { m_run.heardSpeech = heard; });
}

void RoadGame::setHeardArticle(std::optional<Article> article)
{
    edit([&] { m_run.heardArticle = article; });
}

void RoadGame::setLastTrend(std::optional<Trend> trend)
{
    edit([&] { m_lastTrend = trend; });
}

void RoadGame::start(Instant now)
{
    // Both changes share one edit, so receivers get a single changed() and do not meet a new run
    // with the old trend.
    edit([&] {
        m_run.start(now);
        m_lastTrend.reset();
    });
}

void RoadGame::beginDrive(Instant now, std::optional<double> duration, double from, double to)
{
    edit([&] { m_run.beginDrive(now, duration, from, to); });
}

void RoadGame::pause(Instant now)
{
    edit([&] { m_run.pause(now); });
}

void RoadGame::resumeDrive(Instant now)
{
    edit([&] { m_run.resumeDrive(now); });
}

void RoadGame::arrive(Instant now)
{
    edit([&] {
        // The rule runs first because the test below needs the phase it leaves behind. In a
        // finished run the last trend stays readable.
        m_run.arrive(now);
        if (m_run.phase != RoadPhase::finished) // the trend belonged to the gate left behind
            m_lastTrend.reset();
    });
}

void RoadGame::announce()
{
    edit([&] { m_run.announce(); });
}

void RoadGame::listen()
{
    edit([&] { m_run.listen(); });
}

bool RoadGame::assess(const std::vector<WordResult> &words, Instant now)
{
    // takeWords() keeps one entry per word, so the rule can match entries to words by position.
    return edit([&] { return m_run.assess(takeWords(words), now); });
}

void RoadGame::pass(Instant now)
{
    edit([&] { m_run.pass(now); });
}

void RoadGame::answerArticle(Article heard, Article correct, Instant now)
{
    edit([&] { m_run.answerArticle(heard, correct, now); });
}

void RoadGame::skip(Instant now)
{
    edit([&] { m_run.skip(now); });
}

void RoadGame::softPass(Instant now)
{
    edit([&] { m_run.softPass(now); });
}

void RoadGame::decide()
{
    edit([&] { m_run.decide(); });
}

void RoadGame::startDrill(IndexRange range)
{
    edit([&] { m_run.startDrill(range); });
}

bool RoadGame::recordDrillAttempt(const std::vector<PhoneResult> &phones)
{
    return edit([&] { return m_run.recordDrillAttempt(takePhones(phones)); });
}

} // namespace quendal
