#include "app/package/PackageSelection.h"

#include <QStringList>

#include "app/foundation/settings/AppSettings.h"
#include "core/features/PackageContents.h"

namespace quendal::PackageSelection {
namespace {

std::optional<std::string> toStd(const std::optional<QString> &text)
{
    return text ? std::optional<std::string>(text->toStdString()) : std::nullopt;
}

} // namespace

std::set<std::string> wantedLevelSet(LearnLanguage language)
{
    std::set<std::string> levels;
    const QString level = AppSettings::string(QLatin1String(kLearnerLevelKey) + language.suffix())
                              .value_or(QStringLiteral("A1"));
    levels.insert(level.toStdString());
    const QVariant wanted = AppSettings::value(QLatin1String(kWantedLevelsKey) + language.suffix());
    for (const QString &extra : wanted.toStringList())
        levels.insert(extra.toStdString());
    return levels;
}

bool addWantedLevel(LearnLanguage language, const QString &level)
{
    const QString key = QLatin1String(kWantedLevelsKey) + language.suffix();
    const QStringList stored = AppSettings::value(key).toStringList();
    std::set<QString> wanted(stored.begin(), stored.end());
    if (!wanted.insert(level).second)
        return false;
    AppSettings::setValue(key, QStringList(wanted.begin(), wanted.end()));
    return true;
}

std::vector<PackageManifest::File> requiredFiles(const PackageManifest *manifest, LearnLanguage language,
                                                 const std::set<std::string> &levels)
{
    std::vector<PackageManifest::File> out;
    if (!manifest)
        return out;
    const std::string code = language.rawValue().toStdString();
    for (const PackageManifest::File &file : manifest->files)
        if (PackageContents::isWanted(toStd(file.learn), toStd(file.level), file.optional, code, levels))
            out.push_back(file);
    return out;
}

} // namespace quendal::PackageSelection
