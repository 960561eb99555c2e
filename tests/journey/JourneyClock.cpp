/*
 * Keeps the process's virtual time in step with real time: a 5 ms timer measures what has passed
 * since its last tick and advances the clock by that much times the pace. Jumps by days go around
 * the timer and move the wall time directly.
 */
#include "tests/journey/JourneyClock.h"

#include <chrono>

#include "app/foundation/time/AppTime.h"
#include "app/foundation/time/VirtualTime.h"

namespace quendal::testing {

JourneyClock::JourneyClock() : m_time(std::make_shared<VirtualTime>(Clock::system().now()))
{
    m_time->setTimeZone(Clock::system().timeZone());
    AppTime::install(m_time);
    // Kept past this object: the app's objects read the clock until they are gone.
    static std::shared_ptr<VirtualTime> lastInstalled;
    lastInstalled = m_time;
    m_real.start();
    m_tick.setInterval(5);
    connect(&m_tick, &QTimer::timeout, this, &JourneyClock::keepPace);
    m_tick.start();
}

JourneyClock::~JourneyClock() = default;

void JourneyClock::keepPace()
{
    const qint64 real = m_real.elapsed();
    // A late tick catches up the whole gap: 12 real ms at pace 4 become 48 virtual ones.
    if (real > m_realMs)
        m_time->advance(std::chrono::milliseconds((real - m_realMs) * m_pace));
    m_realMs = real;
}

void JourneyClock::passDays(int days) { m_time->setWallTime(m_time->now().plusSeconds(days * 86400.0)); }

} // namespace quendal::testing
