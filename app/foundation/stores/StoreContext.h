#pragma once
// What a learner store is built with: the folder its files live in, the learning language whose
// files it keeps, and the clock it stamps changes with. The service container makes one from the
// app's folder and settings; tests make one over a temporary folder and virtual time.
#include <memory>

#include <QString>

#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/time/Clock.h"

namespace quendal {

class AppSettings;

struct StoreContext {
    // The learner's folder (Application Support for the app).
    QString folder;
    LearnLanguage language = LearnLanguage::de;
    // Never null once made by app() or a test helper.
    std::shared_ptr<const Clock> clock;

    // folder/name.
    QString file(const QString &name) const;
    // The learning language's own file: folder/<stem><suffix>.json ("learning-en.json").
    QString languageFile(const QString &stem) const;
    // Creates the folder with any missing parents; false when that fails.
    bool ensureFolder() const;

    // The app's own: Application Support, the learning language of the settings, the system clock.
    static StoreContext app(const AppSettings &settings);
};

} // namespace quendal
