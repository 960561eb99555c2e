pragma ComponentBehavior: Bound
import QtQuick

// A soft drop shadow behind a rounded shape, built from stacked translucent outlines so it draws the
// same with every scene-graph backend (no shader effects).
Item {
    id: root

    property real radius: 20
    property real blur: 10
    property real offsetY: 3
    property real strength: 0.06
    property color color: "black"
    readonly property int layers: 5

    Repeater {
        model: root.layers
        Rectangle {
            required property int index
            readonly property real spread: root.blur * (index + 1) / root.layers / 2
            x: -spread
            y: root.offsetY - spread
            width: root.width + 2 * spread
            height: root.height + 2 * spread
            radius: root.radius + spread
            color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.strength / root.layers)
            antialiasing: true
        }
    }
}
