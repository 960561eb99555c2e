#include "core/scoring/ForcedAlignment.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace quendal::PhonemeScoring {
namespace {

// Not minus infinity: unreachable paths keep adding emissions, so a take too short for its
// labels still yields a path rather than a table of equal infinities.
constexpr double kUnreachable = -1'000'000'000.0;

enum Step : std::uint8_t { stay = 0, advance = 1, skip = 2 };

} // namespace

std::vector<int> forcedAlign(const Emissions &e, const std::vector<int> &labels)
{
    AlignmentTables tables;
    std::vector<int> path;
    forcedAlign(e, labels, tables, path);
    return path;
}

void forcedAlign(const Emissions &e, const std::vector<int> &labels, AlignmentTables &tables, std::vector<int> &path)
{
    const int frames = e.frames;
    path.assign(static_cast<std::size_t>(std::max(frames, 0)), -1);
    if (frames <= 0 || e.labels < 1 || e.values.size() < static_cast<std::size_t>(frames) * e.labels)
        return;
    const int blank = e.labels - 1;
    for (int l : labels)
        if (l < 0 || l >= blank)
            return;

    const int phones = static_cast<int>(labels.size());
    const int states = 2 * phones + 1;
    // A phone may be entered straight from the previous phone only when the two differ.
    const auto canSkip = [&labels](int k) { return k > 0 && labels[static_cast<std::size_t>(k)] != labels[static_cast<std::size_t>(k) - 1]; };

    std::vector<double> &prev = tables.previous;
    std::vector<double> &cur = tables.current;
    std::vector<std::uint8_t> &back = tables.back;
    prev.assign(static_cast<std::size_t>(states), kUnreachable);
    cur.assign(static_cast<std::size_t>(states), kUnreachable);
    back.assign(static_cast<std::size_t>(frames) * states, stay);

    prev[0] = e.at(0, blank);
    if (phones > 0)
        prev[1] = e.at(0, labels[0]);

    // Odd states are phones, even states blanks. Strict comparisons make ties stay, and
    // prefer advancing by one over skipping a blank.
    for (int t = 1; t < frames; ++t) {
        const double *row = e.values.data() + static_cast<std::size_t>(t) * e.labels;
        std::uint8_t *from = back.data() + static_cast<std::size_t>(t) * states;
        const double blankScore = row[blank];
        cur[0] = prev[0] + blankScore;
        from[0] = stay;
        for (int k = 0; k < phones; ++k) {
            const int s = 2 * k + 1;
            double best = prev[s];
            std::uint8_t step = stay;
            const double one = prev[s - 1];
            if (one > best) {
                best = one;
                step = advance;
            }
            if (canSkip(k) && prev[s - 2] > best) {
                best = prev[s - 2];
                step = skip;
            }
            cur[s] = best + row[labels[static_cast<std::size_t>(k)]];
            from[s] = step;

            const double stayBlank = prev[s + 1];
            const bool fromPhone = prev[s] > stayBlank;
            cur[s + 1] = (fromPhone ? prev[s] : stayBlank) + blankScore;
            from[s + 1] = fromPhone ? advance : stay;
        }
        std::swap(prev, cur);
    }

    int s = states - 1;
    if (states > 1 && prev[states - 2] > prev[states - 1])
        s = states - 2;
    for (int t = frames - 1; t >= 0; --t) {
        path[static_cast<std::size_t>(t)] = (s & 1) ? (s - 1) / 2 : -1;
        s -= back[static_cast<std::size_t>(t) * states + s];
    }
}

} // namespace quendal::PhonemeScoring
