import QtQuick
import Quendal

// The round hold-to-talk button: held while speaking, let go when done. Every press calls
// `pressed` once when it begins and `released` once when it ends; the ring breathes with the
// microphone level while the session records.
//
//   RoadHoldMic { holding: session.holding; level: session.micLevel; onPressed: …; onReleased: … }
Item {
    id: root
    objectName: "road.hold"

    property bool holding: false
    property real level: 0
    property ThemePalette colors: Theme.colors

    signal pressed()
    signal released()

    implicitWidth: 80
    implicitHeight: 80
    scale: press.pressing ? 0.93 : 1.0
    Behavior on scale { SpringAnimation { spring: 6; damping: 0.6 } }

    Accessible.role: Accessible.Button
    Accessible.name: holding ? "Recording. Release to stop." : "Hold to record"
    Accessible.onPressAction: holding ? root.released() : root.pressed()

    RoadHoldPress {
        id: press
        onPressed: root.pressed()
        onReleased: root.released()
    }

    // Level ring: 62 points silent, 80 at full level.
    Rectangle {
        anchors.centerIn: parent
        width: 62 + 18 * Math.max(0, Math.min(1, root.level))
        height: width
        radius: width / 2
        color: "transparent"
        border.width: 3
        border.color: root.colors.gold
        opacity: root.holding ? 0.8 : 0
    }
    Rectangle {
        anchors.centerIn: parent
        width: 60
        height: 60
        radius: 30
        color: root.holding ? root.colors.danger : root.colors.accentFill
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: 2
            border.color: Qt.rgba(1, 1, 1, 0.4)
        }
        SymbolImage {
            anchors.centerIn: parent
            name: root.holding ? "waveform" : "mic.fill"
            size: 24
            color: "white"
        }
    }
    // Only the circle reacts; a finger that leaves it by more than 80 points ends the press.
    MouseArea {
        anchors.centerIn: parent
        width: 80
        height: 80
        onPressed: press.setPressing(true)
        onReleased: press.setPressing(false)
        onCanceled: press.setPressing(false)
        onPositionChanged: mouse => {
            if (Math.hypot(mouse.x - width / 2, mouse.y - height / 2) > 80)
                press.setPressing(false)
        }
    }
}
