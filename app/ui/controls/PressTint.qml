pragma ComponentBehavior: Bound
import QtQuick

// The pressed-state overlay: the same shape filled with `color` at `pressedOpacity` while pressed.
Rectangle {
    id: root

    property bool pressed: false
    property real pressedOpacity: 0.1
    // Ease-out duration in ms; 0 switches at once.
    property int duration: 120

    color: "black"
    opacity: pressed ? pressedOpacity : 0
    antialiasing: true

    Behavior on opacity {
        enabled: root.duration > 0
        NumberAnimation { duration: root.duration; easing.type: Easing.OutCubic }
    }
}
