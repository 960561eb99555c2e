/*
 * Answers with the region code of QLocale's system locale, read anew at each code() call; one
 * shared object made on first use serves the callers of system().
 */
#include "app/race/client/DeviceRegion.h"

#include <QLocale>

namespace quendal {
namespace {

class SystemDeviceRegion : public DeviceRegion {
public:
    QString code() const override
    {
        const QLocale::Territory territory = QLocale::system().territory();
        if (territory == QLocale::AnyTerritory)
            return {};
        return QLocale::territoryToCode(territory);
    }
};

} // namespace

const DeviceRegion &DeviceRegion::system()
{
    static const SystemDeviceRegion region;
    return region;
}

} // namespace quendal
