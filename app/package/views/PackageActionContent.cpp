/*
 * Turns a package status into the action button's kind, label and cellular permission; a status
 * that a tap cannot help gets the empty content, whose kind is none.
 */
#include "app/package/views/PackageActionContent.h"

#include "app/package/views/PackageStatusTexts.h"

namespace quendal {

using Case = ReadinessPackageStatus::Case;

PackageActionContent PackageActionContent::make(const ReadinessPackageStatus &status, NetworkMonitor::Kind network,
                                                bool inPlaceCellularChoice)
{
    // Has to run before the switch, which would answer a missing package with the single undecided
    // button. Without the in-place choice or off cellular, it falls through to that.
    if (inPlaceCellularChoice && status.is(Case::missing) && network == NetworkMonitor::Kind::cellular)
        return {Kind::cellularChoice,
                QStringLiteral("Download over cellular (%1)").arg(PackageStatusTexts::size(status.bytes())), std::nullopt};
    switch (status.which()) {
    case Case::missing:
        return {Kind::single, QStringLiteral("Download now"), std::nullopt};
    case Case::waitingForWiFi:
        return {Kind::single, QStringLiteral("Download over cellular now"), true};
    case Case::failed:
        if (!status.canRetry())
            return {};
        return {Kind::single, QStringLiteral("Retry"), std::nullopt};
    case Case::offline:
        return {Kind::single, QStringLiteral("Retry"), std::nullopt};
    default:
        return {};
    }
}

} // namespace quendal
