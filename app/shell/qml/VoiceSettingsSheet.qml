pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The voice settings as a sheet over the tabs, shown while `shown`; its "Done" or the Escape key
// ends in `closed`. Taps stay on the sheet.
//
//   VoiceSettingsSheet { objectName: "settings.sheet"; shown: view.settingsArea !== ""; stores: view.words.stores; onClosed: … }
BoundLoader {
    id: sheet

    property bool shown: false
    property WordsStores stores
    property ThemePalette colors: Theme.colors

    signal closed()

    anchors.fill: parent
    active: shown
    focus: active
    sourceComponent: Rectangle {
        color: sheet.colors.background
        focus: true
        Keys.onEscapePressed: sheet.closed()
        VoiceSettingsView {
            anchors.fill: parent
            models: sheet.stores.models
            recordings: sheet.stores.recordings
            vocabulary: sheet.stores.vocabulary
            readiness: sheet.stores.readiness
            content: sheet.stores.content
            sentences: sheet.stores.sentences
            colors: sheet.colors
            onDone: sheet.closed()
        }
        MouseArea { anchors.fill: parent; z: -1 }
    }
}
