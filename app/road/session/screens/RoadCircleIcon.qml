import QtQuick
import Quendal

// A round button of the road screens: a bold symbol in a 44-point circle on a dim disc with a
// thin white ring; `card` gives the gate card's lighter disc. Shrinks while pressed.
//
//   RoadCircleIcon { symbol: "chevron.left"; label: "Back"; onClicked: … }
PressStyle {
    id: root

    property string symbol
    property string label
    property color tint: "white"
    property bool card: false

    implicitWidth: 44
    implicitHeight: 44
    opacity: enabled ? 1 : 0.4
    Accessible.name: label
    contentItem: Rectangle {
        implicitWidth: 44
        implicitHeight: 44
        radius: 22
        color: root.card ? Qt.rgba(1, 1, 1, 0.14) : Qt.rgba(0, 0, 0, 0.32)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, root.card ? 0.12 : 0.18)
        SymbolImage {
            anchors.centerIn: parent
            name: root.symbol
            size: 17
            color: root.tint
        }
    }
}
