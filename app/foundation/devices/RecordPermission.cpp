#include "app/foundation/devices/RecordPermission.h"

#include <utility>

namespace quendal {
namespace {

std::function<RecordPermission()> &source()
{
    static std::function<RecordPermission()> installed;
    return installed;
}

} // namespace

QString recordPermissionText(RecordPermission permission)
{
    switch (permission) {
    case RecordPermission::granted: return QStringLiteral("granted");
    case RecordPermission::denied: return QStringLiteral("denied");
    case RecordPermission::undetermined: return QStringLiteral("not asked");
    }
    return QStringLiteral("not asked");
}

RecordPermission currentRecordPermission()
{
    // Without a sandbox every process may open the capture device.
    return source() ? source()() : RecordPermission::granted;
}

void setRecordPermissionSource(std::function<RecordPermission()> newSource)
{
    source() = std::move(newSource);
}

} // namespace quendal
