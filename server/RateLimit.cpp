/*
 * Judges a message by how many arrived within the last second, itself and dropped ones included.
 */
#include "server/RateLimit.h"

namespace quendal::server {

RateLimit::RateLimit(const Clock &clock, int allowed, int flood)
    : m_clock(clock)
    , m_allowed(allowed)
    , m_flood(flood)
{
}

RateLimit::Verdict RateLimit::admit()
{
    const qint64 now = std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.monotonic()).count();
    while (!m_arrivals.empty() && now - m_arrivals.front() >= 1000)
        m_arrivals.pop_front();
    m_arrivals.push_back(now);
    const int n = int(m_arrivals.size());
    // With 5 allowed and a flood of 8, the 6th and 7th are dropped and the 8th is Flood.
    if (n >= m_flood)
        return Verdict::Flood;
    return n > m_allowed ? Verdict::Drop : Verdict::Pass;
}

} // namespace quendal::server
