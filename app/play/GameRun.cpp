/*
 * Keeps the score and countdown of a run as a small state machine. startRound() opens a question,
 * answer() closes it, whether called from outside or by tick() at zero, and next() opens the
 * following one or finishes the run. The answered flag is the gate between them: it makes a second
 * verdict for the same question do nothing.
 */
#include "app/play/GameRun.h"

#include <utility>

#include "app/foundation/devices/Haptics.h"
#include "app/foundation/time/AppTime.h"
#include "app/package/IdleTimeout.h"

namespace quendal {

GameRun::GameRun(QString id, CEFRLevel level, int rounds, double seconds, Haptics &haptics,
                 std::shared_ptr<const Clock> clock, std::shared_ptr<Scheduler> scheduler, QObject *parent)
    : QObject(parent),
      m_id(std::move(id)),
      m_level(level),
      m_rounds(rounds),
      m_seconds(seconds),
      m_haptics(haptics),
      // The app's clock lives for the whole process: held without ownership.
      m_time(clock ? std::move(clock) : AppTime::sharedClock()),
      m_scheduler(schedulerOrDefault(std::move(scheduler)))
{
}

GameRun::~GameRun() = default;

QString GameRun::levelCode() const
{
    const std::string_view code = rawValue(m_level);
    return QString::fromLatin1(code.data(), qsizetype(code.size()));
}

void GameRun::startRound()
{
    setAnswered(false, std::nullopt);
    m_clock.cancel();
    if (m_seconds > 0) {
        setTimeLeft(1.0);
        m_started = m_time->monotonic();
        m_clock = m_scheduler->every(kTick, [this] { tick(); });
    } else {
        setTimeLeft(std::nullopt);
    }
}

void GameRun::tick()
{
    if (m_answered) {
        m_clock.cancel();
        return;
    }
    // Measured from the round's start rather than by counting ticks, so late or missed ticks do
    // not lengthen the question.
    const double elapsed = std::chrono::duration<double>(m_time->monotonic() - m_started).count();
    const double left = gameTimeLeft(elapsed, m_seconds);
    setTimeLeft(left);
    if (left > 0)
        return;
    m_clock.cancel();
    answer(false);
    emit timedOut();
}

void GameRun::answer(bool correct)
{
    if (m_answered)
        return;
    m_clock.cancel();
    const GameTally before = m_tally;
    // Scoring reads m_timeLeft, so it is cleared only at the end of this method. The tally is
    // updated before answeredChanged goes out, so its listeners already read the new points.
    m_tally = scoreGameAnswer(m_tally, correct, m_timeLeft, m_seconds);
    setAnswered(true, correct);
    m_haptics.notify(correct ? Haptics::Notification::success : Haptics::Notification::error);
    if (m_tally != before)
        emit tallyChanged();
    setTimeLeft(std::nullopt);
}

void GameRun::next()
{
    if (m_finished)
        return;
    // With 3 rounds, round() goes 0, 1, 2; the third call finishes the run and leaves round() at
    // 2.
    if (m_round + 1 < m_rounds) {
        ++m_round;
        emit roundChanged();
        startRound();
        return;
    }
    m_clock.cancel();
    m_finished = true;
    emit finishedChanged();
}

void GameRun::stopClock() { m_clock.cancel(); }

void GameRun::setTimeLeft(std::optional<double> left)
{
    if (m_timeLeft == left)
        return;
    m_timeLeft = left;
    emit timeLeftChanged();
}

void GameRun::setAnswered(bool answered, std::optional<bool> verdict)
{
    if (m_answered == answered && m_lastCorrect == verdict)
        return;
    m_answered = answered;
    m_lastCorrect = verdict;
    emit answeredChanged();
}

} // namespace quendal
