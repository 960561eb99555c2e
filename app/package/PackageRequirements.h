#pragma once
// What the learner needs of the package in use: the wanted levels of the learning language,
// the manifest entries that follow from them, and which of those are not installed yet.
// Reads the manifest and the folder its owner holds; writes only the wanted levels.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QString>

#include "app/foundation/settings/LearnLanguage.h"
#include "app/package/PackageFolder.h"
#include "app/package/PackageManifest.h"

namespace quendal {

class AppSettings;

class PackageRequirements {
public:
    using File = PackageManifest::File;

    // `settings`, `folder` and `manifest` (the one in use) are the owner's and outlive this.
    PackageRequirements(AppSettings &settings, LearnLanguage language, const PackageFolder &folder,
                        const std::optional<PackageManifest> &manifest);

    // The learner's level and the extra wanted levels of the learning language.
    std::set<std::string> wantedLevels() const;
    // The manifest entries this learner needs, in manifest order; empty without a manifest.
    std::vector<File> required() const;
    // The required entries that are not installed, in manifest order.
    std::vector<File> missing() const;
    // Total bytes of the required entries not installed; 0 without a manifest.
    qint64 missingBytes() const;
    // The package-present rule for the learning language.
    bool filesPresent() const;
    // Every required model file is installed, and there is at least one.
    bool modelFilesInstalled() const;

    // Makes one more level wanted ("wantedLevels" of the language, kept sorted) and returns its
    // entries that are not installed, in manifest order; empty without a manifest.
    std::vector<File> addLevel(const QString &level);

private:
    AppSettings &m_settings;
    LearnLanguage m_language;
    const PackageFolder &m_folder;
    const std::optional<PackageManifest> &m_manifest;
};

} // namespace quendal
