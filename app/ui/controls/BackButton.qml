pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// The back button of a page stack's bar: a chevron and `label` (the page it goes back to, or
// "Back"), in the accent colour; the stack pops on `clicked`. Without a label the chevron shows
// alone, still named "Back" to a screen reader.
//
//   BackButton { label: "Back"; visible: root.depth > 0; onClicked: root.pop() }
T.AbstractButton {
    id: control

    property string label: "Back"
    property ThemePalette colors: Theme.colors

    anchors.left: parent.left
    anchors.leftMargin: 8
    anchors.verticalCenter: parent.verticalCenter
    implicitWidth: Math.max(44, contentItem.implicitWidth)
    implicitHeight: 44
    Accessible.name: label !== "" ? label : "Back"
    contentItem: Row {
        spacing: 2
        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.left"
            size: TextStyle.body
            color: control.colors.accent
        }
        Text {
            visible: control.label !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: control.label
            font.pixelSize: TextStyle.body
            color: control.colors.accent
        }
    }
}
