/*
 * Slows down failed joins in two ways: a record per address, timed on the monotonic clock, and one
 * count for everyone, tied to a wall-clock second. failed() feeds both, shared() raises the common
 * count, and blocked() reads them without changing either.
 */
#include "server/JoinGuard.h"

#include <algorithm>
#include <cmath>

namespace quendal::server {

JoinGuard::JoinGuard(const Clock &clock, int perSecond)
    : m_clock(clock)
    , m_perSecond(perSecond)
{
}

qint64 JoinGuard::nowMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.monotonic()).count();
}

qint64 JoinGuard::wallSecond() const
{
    // The wall clock's: the second instances on other machines count in too.
    return qint64(std::floor(m_clock.now().unixMilliseconds() / 1000.0));
}

bool JoinGuard::blocked(const QString &address)
{
    if (m_perSecond > 0 && wallSecond() == m_second && std::max(m_failures, m_everyone) >= m_perSecond)
        return true;
    const auto it = m_records.find(address);
    return it != m_records.end() && nowMs() < it->second.blockedUntil;
}

void JoinGuard::shared(qint64 second, qint64 failures)
{
    // An answer for a second already left behind is ignored, and a lower count never replaces a
    // higher one.
    if (second == m_second)
        m_everyone = std::max(m_everyone, failures);
}

void JoinGuard::failed(const QString &address)
{
    if (const qint64 second = wallSecond(); second != m_second) {
        m_second = second;
        m_failures = m_everyone = 0;
    }
    ++m_failures;
    if (m_count)
        m_count(m_second);
    if (address.isEmpty())
        return;
    const qint64 now = nowMs();
    forgive(now);
    Record &record = m_records[address];
    // The sweep may not have run yet, so an expired record starts afresh here.
    if (record.failures > 0 && now - record.last >= kForgiveMs)
        record = Record{};
    record.last = now;
    // The sixth failure gives 1 and blocks for 1 s, the ninth 8 s; the fifteenth would give 512 s
    // and is held to 300 s. Capping the shift keeps the product within range.
    const int beyond = ++record.failures - kFreeFailures;
    if (beyond > 0)
        record.blockedUntil = now + std::min(kLongestBlockMs, kFirstBlockMs << std::min(beyond - 1, 20));
}

void JoinGuard::forgive(qint64 now)
{
    // Now and then, not at every failure: the records of many addresses cost a walk.
    if (now - m_lastSweep < kForgiveMs / 10)
        return;
    m_lastSweep = now;
    std::erase_if(m_records, [now](const auto &entry) {
        return now - entry.second.last >= kForgiveMs && now >= entry.second.blockedUntil;
    });
}

} // namespace quendal::server
