pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The large round button that records while it is held: a press calls `press` once and its end
// (lift, a move of more than 60 points, or a cancelled touch) `release` once. Red with a grown
// halo while `isRecording`.
//
//   RecordButton { isRecording: session.recording; onPress: session.start(); onRelease: session.stop() }
Item {
    id: root

    property bool isRecording: false
    property ThemePalette colors: Theme.colors
    readonly property bool pressing: gesture.pressing
    readonly property color red: MicPalette.system("red", colors.dark)
    // 0 … 1 from idle to recording; only the change of `isRecording` animates, not the appearance.
    property real haloMix: isRecording ? 1 : 0
    property real discMix: isRecording ? 1 : 0
    Behavior on haloMix { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }
    Behavior on discMix { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

    function mix(a: color, b: color, t: real): color {
        return Qt.rgba(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t)
    }

    signal press()
    signal release()

    implicitWidth: 96
    implicitHeight: 96

    Accessible.role: Accessible.Button
    Accessible.name: gesture.accessibleName
    Accessible.description: gesture.actionName
    Accessible.onPressAction: gesture.accessibilityAction()

    PressGesture {
        id: gesture
        minimumDuration: 0.05
        maximumDistance: 60
        recording: root.isRecording
        onPressed: root.press()
        onReleased: root.release()
    }

    Item {
        anchors.fill: parent
        scale: gesture.pressing ? 0.94 : 1
        Behavior on scale { NumberAnimation { duration: 100; easing.type: Easing.OutCubic } }

        Rectangle {
            objectName: "record.halo"
            anchors.centerIn: parent
            width: 96
            height: 96
            radius: 48
            antialiasing: true
            color: root.mix(Qt.rgba(root.colors.accent.r, root.colors.accent.g, root.colors.accent.b, 0.15),
                            Qt.rgba(root.red.r, root.red.g, root.red.b, 0.25), root.haloMix)
            scale: 1 + 0.12 * root.haloMix
        }
        Rectangle {
            objectName: "record.disc"
            anchors.centerIn: parent
            width: 68
            height: 68
            radius: 34
            antialiasing: true
            color: root.mix(root.colors.accent, root.red, root.discMix)
        }
        SymbolImage {
            anchors.centerIn: parent
            name: "mic.fill"
            size: TextStyle.title2
            color: "white"
        }
    }

    HoldTouchArea {
        anchors.fill: parent
        gesture: gesture
    }
}
