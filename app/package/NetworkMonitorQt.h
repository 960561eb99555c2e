#pragma once
// The network path as Qt's network information backend sees it: a route unless it says
// disconnected, expensive when metered or on a mobile medium. Nothing is ever constrained here.
#include "app/package/NetworkMonitorSource.h"

namespace quendal {

class QtNetworkPathSource final : public NetworkPathSource {
public:
    using NetworkPathSource::NetworkPathSource;

    // Loads the platform's default backend; false when none loads (no network manager).
    bool start() override;

    // The path the loaded backend describes now.
    static NetworkPath current();
};

} // namespace quendal
