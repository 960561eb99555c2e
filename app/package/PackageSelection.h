#pragma once
// Which manifest entries a learner needs: the wanted levels of a learning language and the
// entries that follow from them.
#include <set>
#include <string>
#include <vector>

#include <QString>

#include "app/foundation/settings/LearnLanguage.h"
#include "app/package/PackageManifest.h"

namespace quendal {
class AppSettings;
}

namespace quendal::PackageSelection {

// The setting "learnerLevel<suffix>" ("A1" when absent, not validated) and every level of
// "wantedLevels<suffix>", as `store` holds them.
std::set<std::string> wantedLevelSet(AppSettings &store, LearnLanguage language);

// In manifest order, the entries wanted for the language and levels (never optional ones);
// empty without a manifest.
std::vector<PackageManifest::File> requiredFiles(const PackageManifest *manifest, LearnLanguage language,
                                                 const std::set<std::string> &levels);

// Adds a level to "wantedLevels<suffix>", written back in ascending order; writes nothing when
// the level is wanted already. Returns whether it wrote.
bool addWantedLevel(AppSettings &store, LearnLanguage language, const QString &level);

} // namespace quendal::PackageSelection
