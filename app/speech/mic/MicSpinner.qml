pragma ComponentBehavior: Bound
import QtQuick

// A small white activity indicator: eight spokes turning while `running`.
Item {
    id: root

    property bool running: false
    property color color: "white"

    width: 24
    height: 24
    Accessible.ignored: true

    Repeater {
        model: 8
        Rectangle {
            id: tick
            required property int index
            x: root.width / 2 - width / 2
            y: 0
            width: 3
            height: 7
            radius: 1.5
            color: root.color
            opacity: 0.25 + 0.75 * tick.index / 7
            antialiasing: true
            transform: Rotation { origin.x: 1.5; origin.y: root.height / 2; angle: tick.index * 45 }
        }
    }
    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 1000
        loops: Animation.Infinite
        running: root.running && root.visible
    }
}
