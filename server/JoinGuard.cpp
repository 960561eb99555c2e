#include "server/JoinGuard.h"

#include <algorithm>

namespace quendal::server {

JoinGuard::JoinGuard(const Clock &clock)
    : m_clock(clock)
{
}

qint64 JoinGuard::nowMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.monotonic()).count();
}

bool JoinGuard::blocked(const QString &address)
{
    const auto it = m_records.find(address);
    return it != m_records.end() && nowMs() < it->second.blockedUntil;
}

void JoinGuard::failed(const QString &address)
{
    if (address.isEmpty())
        return;
    const qint64 now = nowMs();
    forgive(now);
    Record &record = m_records[address];
    if (record.failures > 0 && now - record.last >= kForgiveMs)
        record = Record{};
    record.last = now;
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
