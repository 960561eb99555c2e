/*
 * Reads the learner's levels from the settings and filters a manifest by them. The set that
 * wantedLevelSet returns has the form requiredFiles takes as its `levels`. Nothing is cached:
 * after addWantedLevel returns true, a set read earlier lacks the new level and has to be read
 * again.
 */
#include "app/package/PackageSelection.h"

#include <QStringList>

#include "app/foundation/settings/LearnerSettings.h"
#include "core/features/PackageContents.h"

namespace quendal::PackageSelection {
namespace {

std::optional<std::string> toStd(const std::optional<QString> &text)
{
    return text ? std::optional<std::string>(text->toStdString()) : std::nullopt;
}

} // namespace

std::set<std::string> wantedLevelSet(AppSettings &store, LearnLanguage language)
{
    std::set<std::string> levels;
    const LearnerSettings learner(store, language);
    levels.insert(learner.level().toStdString());
    for (const QString &extra : learner.wantedLevels())
        levels.insert(extra.toStdString());
    return levels;
}

bool addWantedLevel(AppSettings &store, LearnLanguage language, const QString &level)
{
    const LearnerSettings learner(store, language);
    const QStringList stored = learner.wantedLevels();
    // The set does two jobs: insert().second tells whether the level is new, and iteration gives
    // the ascending order. Stored "B1", "A2" plus "A1" is written back as "A1", "A2", "B1".
    std::set<QString> wanted(stored.begin(), stored.end());
    if (!wanted.insert(level).second)
        return false;
    learner.setWantedLevels(QStringList(wanted.begin(), wanted.end()));
    return true;
}

std::vector<PackageManifest::File> requiredFiles(const PackageManifest *manifest, LearnLanguage language,
                                                 const std::set<std::string> &levels)
{
    std::vector<PackageManifest::File> out;
    if (!manifest)
        return out;
    const std::string code = language.rawValue().toStdString();
    // Matching entries are copied, so the result stays usable after the manifest is replaced.
    for (const PackageManifest::File &file : manifest->files)
        if (PackageContents::isWanted(toStd(file.learn), toStd(file.level), file.optional, code, levels))
            out.push_back(file);
    return out;
}

} // namespace quendal::PackageSelection
