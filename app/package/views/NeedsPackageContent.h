#pragma once
// Whether a feature area opens, and otherwise what its full-screen notice says: symbol and title
// by the package status (by the transcriber's state when speech recognition is all that is
// missing and the package is ready), and the hint for German learners. A value:
// RequirementGateModel publishes it.
#include <QString>

#include "app/foundation/settings/LearnLanguage.h"
#include "app/package/ReadinessPackageStatus.h"
#include "app/package/TranscriberState.h"
#include "core/features/FeatureArea.h"

namespace quendal {

struct NeedsPackageContent {
    // The area's requirements are all available: the gated screen shows.
    bool opens = false;
    // "gate." + the area's raw text.
    QString identifier;
    QString symbol;
    QString symbolColor = QStringLiteral("inkSecondary");
    QString title;
    // The notice is about the speech-recognition assets, not the package: it shows their status
    // line and their button instead of the package's.
    bool forSpeech = false;
    // "Until then: …", for German learners; empty otherwise.
    QString hint;

    static NeedsPackageContent make(FeatureArea area, const LearnCapabilities &available,
                                    const ReadinessPackageStatus &status, const TranscriberState &speech,
                                    LearnLanguage language);

    // The area's title of the notice ("Lessons need the language package").
    static QString areaTitle(FeatureArea area);

    friend bool operator==(const NeedsPackageContent &, const NeedsPackageContent &) = default;
};

} // namespace quendal
