/*
 * Maps the store's state, together with the network kind and the cellular permission, to the
 * status shown to the learner. derive holds the rules and builds its result through the factories.
 * These share two number fields whose meaning depends on the case, so a reader must look at the
 * case first, as text does.
 */
#include "app/package/ReadinessPackageStatus.h"

#include <algorithm>

namespace quendal {

using Kind = NetworkMonitor::Kind;
using StoreCase = ModelStoreState::Case;

ReadinessPackageStatus ReadinessPackageStatus::missing(qint64 bytes)
{
    ReadinessPackageStatus s(Case::missing);
    s.m_first = bytes;
    return s;
}

ReadinessPackageStatus ReadinessPackageStatus::waitingForWiFi(qint64 remaining)
{
    ReadinessPackageStatus s(Case::waitingForWiFi);
    // The remainder is kept at zero or above: 120 bytes received of a listed 100 would otherwise
    // give -20.
    s.m_first = std::max<qint64>(remaining, 0);
    return s;
}

ReadinessPackageStatus ReadinessPackageStatus::downloading(qint64 received, qint64 total)
{
    ReadinessPackageStatus s(Case::downloading);
    s.m_first = received;
    s.m_second = total;
    return s;
}

ReadinessPackageStatus ReadinessPackageStatus::failed(PackageProblem problem, bool canRetry)
{
    ReadinessPackageStatus s(Case::failed);
    s.m_problem = problem;
    s.m_canRetry = canRetry;
    return s;
}

bool ReadinessPackageStatus::isConnectionProblem(const PackageProblem &problem)
{
    // A host that cannot be reached may be only a device without a network: the monitor decides.
    return problem.which() == PackageProblem::Case::offline || problem.which() == PackageProblem::Case::unreachable
           || problem.which() == PackageProblem::Case::interrupted;
}

ReadinessPackageStatus ReadinessPackageStatus::derive(const ModelStoreState &state, bool filesPresent,
                                                      bool downloadAllowsCellular, Kind network)
{
    switch (state.which()) {
    case StoreCase::needsDownload:
        // Without a network the download cannot begin, so offline takes the place of the size.
        return network == Kind::offline ? offline() : missing(state.bytes());
    case StoreCase::downloading:
        // Only cellular without permission counts as waiting: 1200 of 5000 bytes received gives a
        // remaining 3800. A download with no network at all still shows as downloading.
        if (!downloadAllowsCellular && network == Kind::cellular)
            return waitingForWiFi(state.total() - state.received());
        return downloading(state.received(), state.total());
    case StoreCase::failed:
        // Both conditions are needed. An unreachable host while the device is online stays a
        // failure with its problem and retry flag, and so does a problem unrelated to the
        // connection while offline.
        if (network == Kind::offline && isConnectionProblem(state.problem()))
            return offline();
        return failed(state.problem(), state.canRetry());
    case StoreCase::checking:
        // An installed package shows ready from the first moment of a launch.
        return filesPresent ? ready() : unknown();
    case StoreCase::compiling:
        return preparing();
    case StoreCase::ready:
        return ready();
    }
    // The switch has no default, so a compiler can warn when a new store case is not handled. This
    // line covers a value outside the listed ones.
    return unknown();
}

QString ReadinessPackageStatus::caseName() const
{
    switch (m_case) {
    case Case::missing:
        return QStringLiteral("missing");
    case Case::waitingForWiFi:
        return QStringLiteral("waitingForWiFi");
    case Case::downloading:
        return QStringLiteral("downloading");
    case Case::failed:
        return QStringLiteral("failed");
    case Case::unknown:
        return QStringLiteral("unknown");
    case Case::offline:
        return QStringLiteral("offline");
    case Case::preparing:
        return QStringLiteral("preparing");
    case Case::ready:
        return QStringLiteral("ready");
    }
    return {};
}

QString ReadinessPackageStatus::text() const
{
    switch (m_case) {
    case Case::missing:
        return QStringLiteral("missing(bytes: %1)").arg(m_first);
    case Case::waitingForWiFi:
        return QStringLiteral("waitingForWiFi(remaining: %1)").arg(m_first);
    case Case::downloading:
        return QStringLiteral("downloading(received: %1, total: %2)").arg(m_first).arg(m_second);
    case Case::failed:
        // Both texts go into one arg call, which replaces the markers in a single pass. With
        // chained calls, a "%2" inside the problem's text would be replaced too.
        return QStringLiteral("failed(%1, canRetry: %2)")
            .arg(m_problem.text(), m_canRetry ? QStringLiteral("true") : QStringLiteral("false"));
    // The remaining cases carry no data, so their name is the full text.
    default:
        return caseName();
    }
}

} // namespace quendal
