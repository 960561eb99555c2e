/*
 * Stores the services it is given and defines settingsObject() here, where AppSettings is complete
 * enough to convert to QObject.
 */
#include "app/lessons/LearnEnvironment.h"

#include <utility>

#include "app/foundation/settings/AppSettings.h"

namespace quendal {

LearnEnvironment::LearnEnvironment(Services services, QObject *parent) : QObject(parent), m_services(std::move(services))
{
}

QObject *LearnEnvironment::settingsObject() const { return &m_services.settings; }

} // namespace quendal
