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
    m_pace.setInterval(5);
    connect(&m_pace, &QTimer::timeout, this, &JourneyClock::keepPace);
    m_pace.start();
}

JourneyClock::~JourneyClock() = default;

void JourneyClock::keepPace()
{
    const qint64 elapsed = m_real.elapsed();
    if (elapsed > m_advancedMs)
        m_time->advance(std::chrono::milliseconds(elapsed - m_advancedMs));
    m_advancedMs = elapsed;
}

void JourneyClock::passDays(int days) { m_time->setWallTime(m_time->now().plusSeconds(days * 86400.0)); }

} // namespace quendal::testing
