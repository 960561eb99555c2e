pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The voice settings as a sheet over the tabs, shown while `shown`; its "Done" or the Escape key
// ends in `closed`. Taps stay on the sheet. What it shows is compiled the first time it opens.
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
    onShownChanged: makeContent()
    Component.onCompleted: makeContent()

    function makeContent() {
        if (shown && !sourceComponent)
            setSource(Qt.resolvedUrl("VoiceSettingsSheetContent.qml"), { sheet: sheet })
    }
}
