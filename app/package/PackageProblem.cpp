/*
 * Turns a problem into its log form and carries it through an exception: what() gives the readable
 * text, problem() the value to act on.
 */
#include "app/package/PackageProblem.h"

namespace quendal {

QString PackageProblem::text() const
{
    switch (m_case) {
    case Case::server:
        return QStringLiteral("server(%1)").arg(m_status);
    case Case::offline:
        return QStringLiteral("offline");
    case Case::unreachable:
        return QStringLiteral("unreachable");
    case Case::interrupted:
        return QStringLiteral("interrupted");
    case Case::damaged:
        return QStringLiteral("damaged");
    case Case::noSpace:
        return QStringLiteral("noSpace");
    case Case::prepare:
        return QStringLiteral("prepare");
    case Case::noContent:
        return QStringLiteral("noContent");
    }
    return {};
}

// The detail follows a colon: damaged with "bad digest" reads "damaged: bad digest". An empty
// detail leaves just the problem's text.
PackageFailure::PackageFailure(PackageProblem problem, const QString &detail)
    : std::runtime_error((detail.isEmpty() ? problem.text() : problem.text() + QStringLiteral(": ") + detail).toStdString()),
      m_problem(problem)
{
}

} // namespace quendal
