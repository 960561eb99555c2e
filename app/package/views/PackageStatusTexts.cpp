/*
 * Holds the wording, symbols and colour names that the package views share, as functions without
 * state. PackageStatusContent.cpp picks from them for each style, and PackageActionContent and
 * PackageActionModel use size for their labels and messages. Colours and symbols are returned as
 * names, not as drawable values.
 */
#include "app/package/views/PackageStatusTexts.h"

#include <algorithm>

#include "app/foundation/files/ByteCount.h"
#include "app/package/model/ModelLoader.h"

namespace quendal::PackageStatusTexts {

using Case = ReadinessPackageStatus::Case;

QString size(qint64 bytes) { return formatFileBytes(bytes); }

// 50 of 200 bytes gives 0.25. A total of 0 is raised to 1, so 0 of 0 gives 0 instead of a division
// by zero. Nothing caps the result, so staying within 1 depends on received not exceeding total.
double fraction(qint64 received, qint64 total) { return double(received) / double(std::max<qint64>(total, 1)); }

// count() drops the unit, so "min" is right only while the deadline is held in minutes.
QString preparingLimit() { return QStringLiteral("up to %1 min").arg(ModelLoader::kPrepareDeadline.count()); }

QString symbol(const ReadinessPackageStatus &status)
{
    switch (status.which()) {
    case Case::missing:
    case Case::downloading:
        return QStringLiteral("arrow.down.circle");
    case Case::waitingForWiFi:
        return QStringLiteral("wifi");
    case Case::failed:
        return QStringLiteral("exclamationmark.triangle.fill");
    case Case::unknown:
        return QStringLiteral("hourglass");
    case Case::offline:
        return QStringLiteral("wifi.slash");
    case Case::preparing:
        return QStringLiteral("gearshape");
    case Case::ready:
        return QStringLiteral("checkmark.circle.fill");
    }
    // Reached only by a value outside the listed cases. Having no default lets compilers warn here
    // when a case is added.
    return {};
}

QString symbolColor(const ReadinessPackageStatus &status)
{
    switch (status.which()) {
    case Case::failed:
    case Case::offline:
        return QStringLiteral("warning");
    case Case::unknown:
        return QStringLiteral("inkTertiary");
    case Case::ready:
        return QStringLiteral("success");
    // Missing, waiting for Wi-Fi, downloading and preparing share this colour; a new case would
    // get it too, without a warning.
    default:
        return QStringLiteral("accent");
    }
}

// Only the interrupted case uses retryLabel. It must match the button beside the message: the
// row's failed update passes "Check now", for example, and the text then says to tap that.
QString problemMessage(const PackageProblem &problem, const QString &retryLabel)
{
    using P = PackageProblem::Case;
    switch (problem.which()) {
    case P::server:
        return QStringLiteral("The download server is not answering (error %1). Try again later.").arg(problem.status());
    case P::offline:
        return QStringLiteral("No connection. The language package downloads as soon as you are online.");
    case P::unreachable:
        return QStringLiteral("The download server could not be reached. Try again later.");
    case P::interrupted:
        // The transfer list is kept, so the next attempt picks up from the bytes already here;
        // it needs the learner's tap (or Wi-Fi for a package they asked for).
        return QStringLiteral("The download was interrupted. Tap “%1” to continue where it stopped.").arg(retryLabel);
    case P::damaged:
        return QStringLiteral("A file arrived damaged. Downloading it again usually helps.");
    case P::noSpace:
        return QStringLiteral("Not enough free space on this device. Free up some space and try again.");
    case P::prepare:
        return QStringLiteral("The package could not be prepared on this device. Try again; if it keeps failing, restart the app.");
    case P::noContent:
        return QStringLiteral("The installed package has no lessons for this language yet. They come with a later package.");
    }
    return {};
}

QString statusLine(const ReadinessPackageStatus &status, NetworkMonitor::Kind network)
{
    switch (status.which()) {
    case Case::missing:
        return QStringLiteral("Not downloaded yet · %1").arg(size(status.bytes()));
    case Case::waitingForWiFi:
        return QStringLiteral("Waiting for Wi-Fi · %1 left").arg(size(status.remaining()));
    case Case::downloading:
        // Byte counts are left out while offline, and the line reads the same as for the offline
        // status below.
        if (network == NetworkMonitor::Kind::offline)
            return QStringLiteral("No connection – downloads once you are online");
        return QStringLiteral("%1 of %2 · continues while the app is open").arg(size(status.received()), size(status.total()));
    case Case::failed:
        return problemMessage(status.problem());
    case Case::unknown:
        return QStringLiteral("Checking …");
    case Case::offline:
        return QStringLiteral("No connection – downloads once you are online");
    case Case::preparing:
        return QStringLiteral("Almost done – preparing on this device, %1 …").arg(preparingLimit());
    case Case::ready:
        // Ready has no line; PackageStatusContent::make returns before asking for one in the
        // banner and inline styles.
        return {};
    }
    return {};
}

} // namespace quendal::PackageStatusTexts
