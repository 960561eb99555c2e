pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// What the settings sheet shows: the settings over the page background; Escape and the view's
// "Done" end in the sheet's `closed`, and taps stay on the sheet. A file of its own, which the
// sheet makes the first time it opens: the settings' screens are not compiled at the start.
//
//   sheet.setSource(Qt.resolvedUrl("VoiceSettingsSheetContent.qml"), { sheet: sheet })
Rectangle {
    id: body

    required property VoiceSettingsSheet sheet

    color: body.sheet.colors.background
    focus: true
    Keys.onEscapePressed: body.sheet.closed()

    VoiceSettingsView {
        anchors.fill: parent
        models: body.sheet.stores.models
        recordings: body.sheet.stores.recordings
        vocabulary: body.sheet.stores.vocabulary
        readiness: body.sheet.stores.readiness
        content: body.sheet.stores.content
        sentences: body.sheet.stores.sentences
        colors: body.sheet.colors
        onDone: body.sheet.closed()
    }
    MouseArea { anchors.fill: parent; z: -1 }
}
