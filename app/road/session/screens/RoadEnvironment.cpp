/*
 * Chooses, part by part, between a device handed in and the app's default, so screens ask this
 * object and need not know which one they get. Sessions, the scheduler, the clock and the package
 * check are resolved at the time of the call.
 */
#include "app/road/session/screens/RoadEnvironment.h"

#include "app/foundation/devices/Haptics.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/time/AppTime.h"
#include "app/package/ModelStore.h"
#include "app/road/model/RoadCatalog.h"
#include "app/road/session/RoadSession.h"

namespace quendal {

RoadEnvironment::RoadEnvironment(Services services, Devices devices, QObject *parent)
    : QObject(parent), m_services(services), m_devices(std::move(devices))
{
}

RoadEnvironment::~RoadEnvironment() = default;

Scheduler &RoadEnvironment::scheduler() const { return m_devices.scheduler ? *m_devices.scheduler : AppTime::scheduler(); }

const Clock &RoadEnvironment::clock() const { return m_devices.clock ? *m_devices.clock : AppTime::clock(); }

std::unique_ptr<RoadSession> RoadEnvironment::makeSession(const RoadLevel &level) const
{
    if (m_devices.makeSession)
        return m_devices.makeSession(level);
    RoadSession::Services services = RoadSession::appServices(m_services.devices, m_services.settings);
    // Set after appServices() so that this handler is the one that counts. The lambda refers to
    // the Haptics object itself, not to this environment, and so needs the Haptics to outlive the
    // session.
    services.haptic = [&haptics = m_services.haptics](Haptics::Notification kind) { haptics.notify(kind); };
    return std::make_unique<RoadSession>(level, std::move(services));
}

void RoadEnvironment::checkPackage(std::function<void()> done) const
{
    // With a replacement present, calling `done` is its duty; otherwise ModelStore::check receives
    // it.
    if (m_devices.checkPackage)
        m_devices.checkPackage(m_services.models, std::move(done));
    else
        m_services.models.check(std::move(done));
}

QObject *RoadEnvironment::settingsObject() const { return &m_services.settings; }

std::optional<RoadLevel> RoadEnvironment::level(const QString &roadId) const
{
    const RoadCatalog::Stores stores{m_services.wordList, m_services.customRoads, m_services.vocabulary,
                                     m_services.learning};
    return m_services.catalog.level(roadId.toStdString(), stores);
}

} // namespace quendal
