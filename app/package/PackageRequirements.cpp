/*
 * Works out which manifest entries the learner needs and which of them the folder lacks. The
 * selection picks entries by language and level, and the folder judges each one. No result is
 * kept: settings, folder and manifest are read through references, so a change in them shows at
 * the next call.
 */
#include "app/package/PackageRequirements.h"

#include "app/package/PackageSelection.h"
#include "app/package/model/PreparedModelMark.h"

namespace quendal {

PackageRequirements::PackageRequirements(AppSettings &settings, LearnLanguage language, const PackageFolder &folder,
                                         const std::optional<PackageManifest> &manifest)
    : m_settings(settings), m_language(language), m_folder(folder), m_manifest(manifest)
{
}

std::set<std::string> PackageRequirements::wantedLevels() const
{
    return PackageSelection::wantedLevelSet(m_settings, m_language);
}

std::vector<PackageRequirements::File> PackageRequirements::required() const
{
    return PackageSelection::requiredFiles(m_manifest ? &*m_manifest : nullptr, m_language, wantedLevels());
}

std::vector<PackageRequirements::File> PackageRequirements::missing() const
{
    std::vector<File> missing;
    for (const File &file : required())
        if (!m_folder.isInstalled(file))
            missing.push_back(file);
    return missing;
}

qint64 PackageRequirements::missingBytes() const { return m_folder.missingBytes(required()); }

bool PackageRequirements::filesPresent() const { return m_folder.computeFilesPresent(m_language, required()); }

bool PackageRequirements::modelFilesInstalled() const
{
    if (!m_manifest)
        return false;
    // Without this flag, a manifest that requires no model file would pass the loop and count as
    // installed.
    bool any = false;
    for (const File &file : required())
        if (PreparedModelMark::isModelFile(file.path)) {
            if (!m_folder.isInstalled(file))
                return false;
            any = true;
        }
    return any;
}

std::vector<PackageRequirements::File> PackageRequirements::addLevel(const QString &level)
{
    // The level is stored before the manifest is looked at, so the wish is kept even when there is
    // nothing to return yet.
    PackageSelection::addWantedLevel(m_settings, m_language, level);
    std::vector<File> missing;
    if (!m_manifest)
        return missing;
    for (const File &file : PackageSelection::requiredFiles(&*m_manifest, m_language, {level.toStdString()}))
        if (file.level == level && !m_folder.isInstalled(file))
            missing.push_back(file);
    return missing;
}

} // namespace quendal
