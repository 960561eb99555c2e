#include "app/play/PlayEnvironment.h"

#include <QRandomGenerator>

#include "app/foundation/time/AppTime.h"
#include "app/package/IdleTimeout.h"

namespace quendal {

PlayEnvironment::PlayEnvironment(Services services, QObject *parent)
    : QObject(parent),
      m_services(std::move(services)),
      // The app's clock lives for the whole process: held without ownership.
      m_clock(m_services.clock ? m_services.clock
                               : AppTime::sharedClock()),
      m_scheduler(schedulerOrDefault(m_services.scheduler))
{
}

std::uint64_t PlayEnvironment::seed() const
{
    return m_services.seed ? m_services.seed() : QRandomGenerator::system()->generate64();
}

} // namespace quendal
