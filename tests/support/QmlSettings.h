#pragma once
// What the app shares with QML before its window loads, made over a test's own settings store:
// the singletons ShellSettings, Theme, SpeechSettings and RoadSettings, and the store and
// learning language the shell's views are made over. Shared with every engine that asks while
// this lives; a rig that loads views without the app makes one first.
#include "app/foundation/settings/AppSettings.h"
#include "app/road/session/screens/RoadSettings.h"
#include "app/shell/ShellForQml.h"
#include "app/speech/SpeechSettings.h"
#include "app/ui/ShellSettings.h"
#include "app/ui/Theme.h"

namespace quendal::testing {

class QmlSettings {
public:
    explicit QmlSettings(AppSettings &store, LearnLanguage language = LearnLanguage::de)
        : store(store), shell(store, nullptr), theme(shell, nullptr), speech(store, nullptr), road(store, nullptr)
    {
        ShellSettings::shareWithQml(&shell);
        Theme::shareWithQml(&theme);
        SpeechSettings::shareWithQml(&speech);
        RoadSettings::shareWithQml(&road);
        ShellForQml::share(store, language);
    }
    QmlSettings(const QmlSettings &) = delete;
    QmlSettings &operator=(const QmlSettings &) = delete;

    AppSettings &store;
    ShellSettings shell;
    Theme theme;
    SpeechSettings speech;
    RoadSettings road;
};

} // namespace quendal::testing
