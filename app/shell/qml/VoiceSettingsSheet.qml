import QtQuick
import Quendal

// The voice settings as a sheet over a tab, shown while `shown`; its "Done" ends in `closed`.
// Taps stay on the sheet.
//
//   VoiceSettingsSheet { objectName: "words.settings"; shown: root.showSettings; stores: root.stores; onClosed: … }
Loader {
    id: sheet

    property bool shown: false
    property WordsStores stores
    property ThemePalette colors: Theme.colors

    signal closed()

    anchors.fill: parent
    active: shown
    sourceComponent: Rectangle {
        color: sheet.colors.background
        VoiceSettingsView {
            anchors.fill: parent
            models: sheet.stores.models
            recordings: sheet.stores.recordings
            vocabulary: sheet.stores.vocabulary
            readiness: sheet.stores.readiness
            colors: sheet.colors
            onDone: sheet.closed()
        }
        MouseArea { anchors.fill: parent; z: -1 }
    }
}
