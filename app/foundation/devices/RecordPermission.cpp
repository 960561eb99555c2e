/*
 * Gives each microphone permission its fixed, untranslated wording.
 */
#include "app/foundation/devices/RecordPermission.h"

namespace quendal {

QString recordPermissionText(RecordPermission permission)
{
    switch (permission) {
    case RecordPermission::granted: return QStringLiteral("granted");
    case RecordPermission::denied: return QStringLiteral("denied");
    case RecordPermission::undetermined: return QStringLiteral("not asked");
    }
    // Reached only by a value outside the enum, which then reads like undetermined.
    return QStringLiteral("not asked");
}

} // namespace quendal
