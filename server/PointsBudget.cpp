/*
 * Keeps a sliding hour of winnings per token and per token pair. A grant trims each window it
 * reads, takes the smallest allowance left and books the granted points in all of them.
 */
#include "server/PointsBudget.h"

#include <algorithm>

namespace quendal::server {

namespace {

constexpr qint64 kHourMs = 3'600'000;

} // namespace

int PointsBudget::spent(Window &window, qint64 nowMs)
{
    // Entries are appended in time order, so only the front can have expired; one exactly an hour
    // old no longer counts.
    while (!window.empty() && nowMs - window.front().at >= kHourMs)
        window.pop_front();
    int sum = 0;
    for (const Won &won : window)
        sum += won.points;
    return sum;
}

int PointsBudget::grant(const QString &token, const std::vector<QString> &opponents, int delta, qint64 nowMs)
{
    if (delta <= 0)
        return 0;
    int left = m_bounds.perHour - spent(m_tokens[token], nowMs);
    for (const QString &other : opponents)
        left = std::min(left, m_bounds.perOpponent - spent(m_pairs[{token, other}], nowMs));
    // With 1150 of 1200 spent, a delta of 60 is cut to 50. The floor of 0 keeps clamp's upper
    // bound from falling below its lower one.
    const int granted = std::clamp(delta, 0, std::max(left, 0));
    if (granted > 0) {
        m_tokens[token].push_back({nowMs, granted});
        for (const QString &other : opponents)
            m_pairs[{token, other}].push_back({nowMs, granted});
    }
    return granted;
}

void PointsBudget::prune(qint64 nowMs)
{
    // spent is called here for its trimming: a window goes once its last entry has expired.
    const auto drop = [nowMs](auto &windows) {
        for (auto it = windows.begin(); it != windows.end();)
            it = spent(it->second, nowMs) == 0 && it->second.empty() ? windows.erase(it) : std::next(it);
    };
    drop(m_tokens);
    drop(m_pairs);
}

} // namespace quendal::server
