#pragma once
// Failed joins per address, against guessing room codes: a few pass, then every further failure
// blocks that address's joins for twice as long as the one before (1 s, 2 s, 4 s … at most
// 5 minutes). Ten quiet minutes forgive an address. Against guessing from many addresses, failed
// joins of everyone together are bounded too: once a second holds that many (on every instance
// together, when they share their counts), every join waits for the next second.
#include <functional>
#include <unordered_map>

#include <QString>

#include "app/foundation/time/Clock.h"

namespace quendal::server {

class JoinGuard {
public:
    static constexpr int kFreeFailures = 5;
    static constexpr qint64 kFirstBlockMs = 1'000;
    static constexpr qint64 kLongestBlockMs = 5 * 60'000;
    static constexpr qint64 kForgiveMs = 10 * 60'000;

    // perSecond: failed joins of all addresses in one second after which joins wait (0: none).
    JoinGuard(const Clock &clock, int perSecond);

    // Whether joins from the address wait out a block now: its own, or everyone's. An empty
    // address is only held up by everyone's.
    bool blocked(const QString &address);
    // A join from the address named no room it could enter.
    void failed(const QString &address);

    // Counting failures with other instances: `count` is told of every failure here (with the
    // second it fell in) and answers, through shared(), what all instances counted in it.
    void share(std::function<void(qint64 second)> count) { m_count = std::move(count); }
    void shared(qint64 second, qint64 failures);

private:
    struct Record {
        int failures = 0;
        qint64 last = 0;         // monotonic ms of the last failure
        qint64 blockedUntil = 0; // monotonic ms
    };

    qint64 nowMs() const;
    qint64 wallSecond() const;
    void forgive(qint64 now);

    const Clock &m_clock;
    int m_perSecond;
    std::function<void(qint64 second)> m_count;
    qint64 m_second = -1;   // the second the counts below are of
    qint64 m_failures = 0;  // failed joins here in it
    qint64 m_everyone = 0;  // of all instances, as last heard
    std::unordered_map<QString, Record> m_records;
    qint64 m_lastSweep = 0;
};

} // namespace quendal::server
