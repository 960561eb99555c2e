#pragma once
// The words, symbols and colours the package screens use for a package status and a package
// problem, shared by every style of the status view and by the needs-package notice. Colours are
// the names of theme palette colours ("accent", "warning", …).
#include <QString>

#include "app/package/NetworkMonitor.h"
#include "app/package/PackageProblem.h"
#include "app/package/ReadinessPackageStatus.h"

namespace quendal::PackageStatusTexts {

// A byte count as a file size: "12.3 MB".
QString size(qint64 bytes);
// received ÷ max(total, 1).
double fraction(qint64 received, qint64 total);

// How long preparing the model may take at most, as the texts say it: "up to 10 min".
QString preparingLimit();

// The status's system symbol and its colour.
QString symbol(const ReadinessPackageStatus &status);
QString symbolColor(const ReadinessPackageStatus &status);

// The learner's explanation of a problem. `retryLabel` names the button that continues an
// interrupted download where the message is shown ("Retry", or "Check now" for an update).
QString problemMessage(const PackageProblem &problem, const QString &retryLabel = QStringLiteral("Retry"));

// The one line of status text of the banner and the inline style (empty for ready).
QString statusLine(const ReadinessPackageStatus &status, NetworkMonitor::Kind network);

} // namespace quendal::PackageStatusTexts
