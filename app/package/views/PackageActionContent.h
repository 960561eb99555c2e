#pragma once
// What the package action button offers for a package status: nothing, one button, or (a missing
// package on cellular, where the screen asks for it) the cellular and the Wi-Fi download side by
// side; and what its tap asks of the readiness. A value: PackageActionModel publishes it.
#include <optional>

#include <QString>

#include "app/package/NetworkMonitor.h"
#include "app/package/ReadinessPackageStatus.h"

namespace quendal {

struct PackageActionContent {
    enum class Kind { none, single, cellularChoice };

    Kind kind = Kind::none;
    // single's label, or the cellular choice's first button ("Download over cellular (12.3 MB)").
    QString label;
    // single's request: true exactly while waiting for Wi-Fi; otherwise undecided.
    std::optional<bool> allowCellular;

    static PackageActionContent make(const ReadinessPackageStatus &status, NetworkMonitor::Kind network,
                                     bool inPlaceCellularChoice);

    friend bool operator==(const PackageActionContent &, const PackageActionContent &) = default;
};

} // namespace quendal
