/*
 * Passes a random Qt UUID to the core type as brace-free text.
 */
#include "app/foundation/stores/FreshId.h"

#include <QUuid>

namespace quendal {

Uuid freshId()
{
    return *Uuid::parse(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
}

} // namespace quendal
