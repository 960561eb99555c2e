/*
 * Builds the states that carry a payload and renders a state as text. The byte figures share two
 * integers: m_first holds the missing bytes in one case and the received bytes in another, so the
 * case decides what it means.
 */
#include "app/package/ModelStoreState.h"

#include <algorithm>

namespace quendal {

ModelStoreState ModelStoreState::needsDownload(qint64 bytes)
{
    ModelStoreState s(Case::needsDownload);
    s.m_first = bytes;
    return s;
}

ModelStoreState ModelStoreState::downloading(qint64 received, qint64 total)
{
    ModelStoreState s(Case::downloading);
    // Raised to 1 first, since the clamp below needs an upper bound of at least 0. Received 12 of
    // 9 becomes 9 of 9, and 5 of 0 becomes 1 of 1.
    s.m_second = std::max<qint64>(total, 1);
    s.m_first = std::clamp<qint64>(received, 0, s.m_second);
    return s;
}

ModelStoreState ModelStoreState::failed(PackageProblem problem, bool canRetry)
{
    ModelStoreState s(Case::failed);
    s.m_problem = problem;
    s.m_canRetry = canRetry;
    return s;
}

QString ModelStoreState::text() const
{
    switch (m_case) {
    case Case::checking:
        return QStringLiteral("checking");
    case Case::needsDownload:
        return QStringLiteral("needsDownload(bytes: %1)").arg(m_first);
    case Case::downloading:
        return QStringLiteral("downloading(received: %1, total: %2)").arg(m_first).arg(m_second);
    case Case::compiling:
        return QStringLiteral("compiling");
    case Case::failed:
        return QStringLiteral("failed(%1, canRetry: %2)")
            .arg(m_problem.text(), m_canRetry ? QStringLiteral("true") : QStringLiteral("false"));
    case Case::ready:
        return QStringLiteral("ready");
    }
    return {};
}

} // namespace quendal
