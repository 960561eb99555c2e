#pragma once
// The device's region, for the race country when the learner chose none. Tests give a fake.
#include <QString>

namespace quendal {

class DeviceRegion {
public:
    virtual ~DeviceRegion() = default;
    // The region code ("DE"), empty when the device has no region.
    virtual QString code() const = 0;

    // The region of the system locale.
    static const DeviceRegion &system();
};

} // namespace quendal
