import QtQuick
import QtQuick.Templates as T
import Quendal

// The gear that opens the settings sheet: a tap sets `isPresented`; the owning screen presents the sheet
// from it and sets it back when the sheet closes.
T.AbstractButton {
    id: control

    property bool isPresented: false
    property ThemePalette colors: Theme.colors

    objectName: "settings.open"
    padding: 0
    implicitWidth: 44
    implicitHeight: 44
    Accessible.name: qsTr("Settings")

    onClicked: isPresented = true

    contentItem: SymbolImage {
        name: "gearshape"
        size: TextStyle.title3
        color: control.colors.accent
        opacity: control.pressed ? 0.5 : 1.0
    }
}
