/*
 * Builds the service sets for error cards: a desktop baseline with just the URL opener, and one
 * extended by the container's package store.
 */
#include "app/foundation/errors/ErrorCardServices.h"

namespace quendal {

ErrorCardServices ErrorCardServices::desktop()
{
    ErrorCardServices services;
    services.urlOpener = UrlOpener::system();
    return services;
}

ErrorCardServices AppServicesView::cardServices() const
{
    ErrorCardServices services = ErrorCardServices::desktop();
    services.models = models();
    return services;
}

} // namespace quendal
