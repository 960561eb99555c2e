#pragma once
// What the models that QML makes (the root view's, the settings sheet's, the practice screen's)
// are built over: the run's settings store and the shown container's learning language. The app shares them
// before its window loads and again with each new container; a rig that loads a shell view
// without the app shares its test's own first. UI thread only.
#include "app/foundation/settings/LearnLanguage.h"

namespace quendal {

class AppSettings;

struct ShellForQml {
    AppSettings &settings;
    LearnLanguage language;

    // `settings` must outlive the views made from now on; sharing it again replaces the last.
    static void share(AppSettings &settings, LearnLanguage language);
    // The shared store and language; asking before any were shared is a fault of the view's loader.
    static ShellForQml shared();
};

} // namespace quendal
