import QtQuick
import Quendal

// A round button of the road screens: a bold symbol in a 44-point circle with a thin white ring,
// on the blurred material of `backdrop` (a dim disc without one); `card` gives the gate card's
// lighter disc. Shrinks while pressed.
//
//   RoadCircleIcon { symbol: "chevron.left"; label: "Back"; backdrop: barBackdrop; onClicked: … }
PressStyle {
    id: root

    property string symbol
    property string label
    property color tint: "white"
    property bool card: false
    property MaterialBackdrop backdrop: null

    implicitWidth: 44
    implicitHeight: 44
    opacity: enabled ? 1 : 0.4
    Accessible.name: label
    contentItem: Item {
        implicitWidth: 44
        implicitHeight: 44
        MaterialBackground {
            anchors.fill: parent
            radius: width / 2
            backdrop: root.card ? null : root.backdrop
            tint: Qt.rgba(0, 0, 0, 0.28)
            fill: root.card ? Qt.rgba(1, 1, 1, 0.14) : Qt.rgba(0, 0, 0, 0.32)
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            antialiasing: true
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, root.card ? 0.12 : 0.18)
        }
        SymbolImage {
            anchors.centerIn: parent
            name: root.symbol
            size: 17
            font.weight: Font.Bold
            color: root.tint
        }
    }
}
