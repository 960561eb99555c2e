import QtQuick
import Quendal

// The Learn tab as the root view shows it, loaded by file the first time the tab is chosen
// (RootView): the tab's screens are compiled only then.
WayTabView {
    required property TabShell shell
    env: shell.learn
    road: shell.road
    onVoiceSettingsRequested: shell.voiceSettingsRequested("way")
    onLanguageChoiceRequested: shell.languageChoiceRequested()
}
