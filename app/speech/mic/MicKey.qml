pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The round microphone key: a level ring that grows with the input while the check listens, a
// disc (red while listening) and a white symbol, or a spinner while the check assesses. In
// automatic mode a tap calls `tap`; in hold mode a press calls `press` once and its end `release`
// once.
//
//   MicKey { check: speakCheck; autoListen: SpeechSettings.autoListen; onTap: … }
Item {
    id: root

    property SpeakCheck check: null
    property bool autoListen: true
    property bool paused: false
    property ThemePalette colors: Theme.colors
    readonly property MicKeyModel model: key
    readonly property bool pressing: gesture.pressing

    signal tap()
    signal press()
    signal release()

    implicitWidth: 92
    implicitHeight: 92
    width: 92
    height: 92

    Accessible.role: Accessible.Button
    Accessible.name: key.accessibleName
    Accessible.description: key.actionName
    Accessible.onPressAction: {
        if (root.autoListen) {
            if (key.tapEnabled)
                root.tap()
        } else {
            gesture.accessibilityAction()
        }
    }

    MicKeyModel {
        id: key
        check: root.check
        autoListen: root.autoListen
        paused: root.paused
    }
    PressGesture {
        id: gesture
        minimumDuration: 0.03
        maximumDistance: 80
        recording: key.listening
        onPressed: root.press()
        onReleased: root.release()
    }

    Item {
        id: face
        anchors.fill: parent

        property real holdScale: gesture.pressing ? 0.93 : 1
        Behavior on holdScale { NumberAnimation { duration: 100; easing.type: Easing.OutCubic } }
        scale: root.autoListen ? tapButton.scale : holdScale

        Rectangle {
            objectName: "mic.ring"
            anchors.centerIn: parent
            width: key.ringDiameter
            height: width
            radius: width / 2
            color: "transparent"
            border.width: 4
            border.color: root.colors.danger
            opacity: key.ringOpacity
            antialiasing: true
            Behavior on width { NumberAnimation { duration: 80; easing.type: Easing.OutCubic } }
        }
        SoftShadow {
            anchors.fill: disc
            radius: disc.radius
            blur: 20
            offsetY: 4
            strength: 0.35
            color: root.colors[key.shadowTone]
        }
        Rectangle {
            id: disc
            objectName: "mic.disc"
            anchors.centerIn: parent
            width: 68
            height: 68
            radius: 34
            color: root.colors[key.discTone]
            antialiasing: true
        }
        SymbolImage {
            anchors.centerIn: disc
            name: key.symbol
            size: 26
            color: "white"
            font.weight: Font.Bold
        }
        MicSpinner {
            anchors.centerIn: disc
            running: key.assessing
            visible: key.assessing
        }
    }

    // Automatic mode: a plain button with the shared press feedback.
    PressStyle {
        id: tapButton
        anchors.fill: parent
        visible: root.autoListen
        enabled: key.tapEnabled
        containmentMask: CircleMask { target: tapButton }
        contentItem: Item {}
        Accessible.ignored: true
        onClicked: root.tap()
    }
    // Hold mode.
    HoldTouchArea {
        anchors.fill: parent
        visible: !root.autoListen
        enabled: !root.autoListen
        gesture: gesture
    }
}
