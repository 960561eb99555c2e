#pragma once
// A network path source driven by hand: report() stands for the platform reporting a path;
// `available` false stands for a system without a network information backend.
#include "app/package/NetworkMonitorSource.h"

namespace quendal::testing {

// Needs no meta-object of its own: it only emits the signal it inherits.
class FakeNetworkPathSource final : public NetworkPathSource {
public:
    explicit FakeNetworkPathSource(bool available = true) : m_available(available) {}

    bool start() override
    {
        started = true;
        return m_available;
    }

    void report(const NetworkPath &path) { emit pathChanged(path); }

    bool started = false;

private:
    bool m_available;
};

inline NetworkPath wifiPath() { return {true, false, false}; }
inline NetworkPath meteredPath() { return {true, true, false}; }
inline NetworkPath noPath() { return {false, false, false}; }

} // namespace quendal::testing
