/*
 * Builds the paths of a store's files from the folder and the learning language, creates that
 * folder, and assembles the context the running app uses. languageFile() goes through file(), so
 * both place their files directly in the folder.
 */
#include "app/foundation/stores/StoreContext.h"

#include <QDir>

#include "app/foundation/files/AppPaths.h"
#include "app/foundation/settings/AppSettings.h"

namespace quendal {

QString StoreContext::file(const QString &name) const
{
    return folder + QLatin1Char('/') + name;
}

QString StoreContext::languageFile(const QString &stem) const
{
    return file(stem + language.suffix() + QStringLiteral(".json"));
}

bool StoreContext::ensureFolder() const
{
    // The path is created with its parents, and a folder that already exists counts as success.
    return !folder.isEmpty() && QDir().mkpath(folder);
}

StoreContext StoreContext::app(const AppSettings &settings)
{
    // The system clock lives as long as the process: shared without an owner.
    return {AppPaths::applicationSupportDir(), LearnLanguage::current(settings),
            std::shared_ptr<const Clock>(std::shared_ptr<const Clock>(), &Clock::system())};
}

} // namespace quendal
