#pragma once
// A device region fixed by the test.
#include "app/race/client/DeviceRegion.h"

namespace quendal::testing {

class FakeDeviceRegion : public DeviceRegion {
public:
    explicit FakeDeviceRegion(QString code) : m_code(std::move(code)) {}
    QString code() const override { return m_code; }

private:
    QString m_code;
};

} // namespace quendal::testing
