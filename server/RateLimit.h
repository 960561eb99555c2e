#pragma once
// Messages per connection and second: a sliding window over the last second of the monotonic
// clock. Up to `allowed` messages pass; more are dropped, and `flood` in one window means the
// client is misbehaving.
#include <deque>

#include "app/foundation/time/Clock.h"

namespace quendal::server {

class RateLimit {
public:
    enum class Verdict { Pass, Drop, Flood };

    RateLimit(const Clock &clock, int allowed, int flood);
    Verdict admit();

private:
    const Clock &m_clock;
    int m_allowed;
    int m_flood;
    std::deque<qint64> m_arrivals; // ms of the last second, passed and dropped alike
};

} // namespace quendal::server
