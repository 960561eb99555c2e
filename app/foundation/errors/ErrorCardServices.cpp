#include "app/foundation/errors/ErrorCardServices.h"

#include <utility>

namespace quendal {
namespace {

ErrorCardServices defaults()
{
    ErrorCardServices services;
    services.urlOpener = UrlOpener::system();
    return services;
}

ErrorCardServices &installed()
{
    static ErrorCardServices services = defaults();
    return services;
}

} // namespace

ErrorCardServices ErrorCardServices::current()
{
    return installed();
}

void ErrorCardServices::install(ErrorCardServices services)
{
    installed() = std::move(services);
}

void ErrorCardServices::reset()
{
    installed() = defaults();
}

} // namespace quendal
