#pragma once
// Failed joins per address, against guessing room codes: a few pass, then every further failure
// blocks that address's joins for twice as long as the one before (1 s, 2 s, 4 s … at most
// 5 minutes). Ten quiet minutes forgive an address.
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

    explicit JoinGuard(const Clock &clock);

    // Whether joins from the address wait out a block now. An empty address is never blocked.
    bool blocked(const QString &address);
    // A join from the address named no room it could enter.
    void failed(const QString &address);

private:
    struct Record {
        int failures = 0;
        qint64 last = 0;         // monotonic ms of the last failure
        qint64 blockedUntil = 0; // monotonic ms
    };

    qint64 nowMs() const;
    void forgive(qint64 now);

    const Clock &m_clock;
    std::unordered_map<QString, Record> m_records;
    qint64 m_lastSweep = 0;
};

} // namespace quendal::server
