pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The capture-mode chip: "Automatic" or "Hold" with its symbol on a capsule; a tap calls
// `toggled` (the dock inverts the setting) with the selection tick.
PressStyle {
    id: root

    property string symbol
    property string title
    property string accessibleName
    property ThemePalette colors: Theme.colors

    signal toggled()

    opacity: enabled ? 1 : 0.4
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.description: qsTr("Switches between automatic listening and holding the microphone")

    onClicked: {
        Haptics.selectionChanged()
        root.toggled()
    }

    contentItem: Rectangle {
        implicitWidth: row.implicitWidth + 24
        implicitHeight: row.implicitHeight + 16
        radius: height / 2
        color: root.colors.secondaryFill
        antialiasing: true

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 5

            SymbolImage {
                name: root.symbol
                size: TextStyle.caption
                font.weight: Font.Bold
                color: root.colors.ink
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: root.title
                font.pixelSize: TextStyle.caption
                font.weight: Font.Bold
                color: root.colors.ink
                wrapMode: Text.NoWrap
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
