/*
 * Computes the tally after an answer and the time share behind its speed bonus.
 */
#include "core/games/GameScoring.h"

#include <algorithm>
#include <cmath>

namespace quendal {

int gameSpeedBonus(std::optional<double> timeLeft, double seconds)
{
    // Written as a negation so that a NaN counts as untimed too.
    if (!(seconds > 0))
        return 5;
    // std::round rounds halves away from zero.
    return static_cast<int>(std::round(std::clamp(timeLeft.value_or(0.0), 0.0, 1.0) * 10));
}

GameTally scoreGameAnswer(GameTally tally, bool correct, std::optional<double> timeLeft, double seconds)
{
    if (!correct) {
        tally.streak = 0;
        return tally;
    }
    ++tally.correct;
    ++tally.streak;
    // Uses the raised streak: a third right answer with half the time left earns 10 + 5 + 5 = 20.
    const int streakBonus = tally.streak >= kGameStreakBonusFrom ? kGameStreakBonus : 0;
    tally.points += kGameBasePoints + gameSpeedBonus(timeLeft, seconds) + streakBonus;
    tally.best = std::max(tally.best, tally.streak);
    return tally;
}

double gameTimeLeft(double elapsed, double seconds)
{
    const double left = 1.0 - elapsed / seconds;
    return left >= 0 ? std::min(left, 1.0) : 0.0;
}

} // namespace quendal
