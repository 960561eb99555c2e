import QtQuick
import Quendal

// The Speak tab as the root view shows it, loaded by file the first time the tab is chosen
// (RootView): the tab's screens are compiled only then.
SpeakTabView {
    required property TabShell shell
    env: shell.words
    road: shell.road
    onVoiceSettingsRequested: shell.voiceSettingsRequested("practice")
}
