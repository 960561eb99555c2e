#pragma once
// The scoring rules of a timed quiz run: 10 points for a right answer, a speed bonus of 0 to 10
// (5 when untimed) and 5 more from the third right answer in a row; a wrong answer or a timeout
// only ends the streak.
#include <optional>

namespace quendal {

struct GameTally {
    int points = 0;
    // Right answers in a row, now.
    int streak = 0;
    // The longest streak so far.
    int best = 0;
    int correct = 0;

    bool operator==(const GameTally &) const = default;
};

inline constexpr int kGameBasePoints = 10;
inline constexpr int kGameStreakBonus = 5;
inline constexpr int kGameStreakBonusFrom = 3;

// round(timeLeft × 10), halves away from zero (timeLeft absent counts as 0) for a timed
// question (`seconds` > 0); 5 for an untimed one.
int gameSpeedBonus(std::optional<double> timeLeft, double seconds);

// The tally after one answer; `timeLeft` as the clock last wrote it.
GameTally scoreGameAnswer(GameTally tally, bool correct, std::optional<double> timeLeft, double seconds);

// The fraction of a question's time left after `elapsed` seconds: 1 − elapsed ÷ seconds, and 0
// once that is not positive (or not a number).
double gameTimeLeft(double elapsed, double seconds);

} // namespace quendal
