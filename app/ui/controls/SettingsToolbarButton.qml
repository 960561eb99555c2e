pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// The gear that opens the settings sheet: the owning screen presents the sheet on `clicked`.
T.AbstractButton {
    id: control

    property ThemePalette colors: Theme.colors

    objectName: "settings.open"
    padding: 0
    implicitWidth: 44
    implicitHeight: 44
    Accessible.name: qsTr("Settings")

    contentItem: SymbolImage {
        name: "gearshape"
        size: TextStyle.title3
        color: control.colors.accent
        opacity: control.pressed ? 0.5 : 1.0
    }
}
