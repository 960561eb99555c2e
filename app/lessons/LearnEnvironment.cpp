#include "app/lessons/LearnEnvironment.h"

#include <utility>

namespace quendal {

LearnEnvironment::LearnEnvironment(Services services, QObject *parent) : QObject(parent), m_services(std::move(services))
{
}

} // namespace quendal
