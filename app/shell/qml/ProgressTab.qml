import QtQuick
import Quendal

// The Progress tab as the root view shows it, loaded by file the first time the tab is chosen
// (RootView): the tab's screens are compiled only then.
ProgressTabView {
    required property TabShell shell
    env: shell.words
    onVoiceSettingsRequested: shell.voiceSettingsRequested("progress")
}
