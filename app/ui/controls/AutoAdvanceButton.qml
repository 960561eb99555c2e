pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The button that moves a lesson on by itself: while armed (and the setting "autoAdvance" is on and no
// screen reader runs) a fill grows across it and `triggered` fires once when it is full. A short tap
// fires at once; holding it pauses the countdown.
Item {
    id: root

    property string title
    property string systemImage
    property bool armed: false
    property real duration: 1.8
    property ThemePalette colors: Theme.colors

    // The action.
    signal triggered()

    readonly property alias running: countdown.running
    readonly property alias progress: countdown.progress
    readonly property alias paused: countdown.paused

    implicitWidth: 300
    implicitHeight: 52
    height: 52

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: countdown.fire()

    AutoAdvanceController {
        id: countdown
        armed: root.armed
        duration: root.duration
        autoAdvance: ShellSettings.autoAdvance
        active: root.visible
        onTriggered: root.triggered()
    }

    Rectangle {
        id: base
        anchors.fill: parent
        radius: 14
        antialiasing: true
        color: countdown.running ? Qt.rgba(root.colors.accentFill.r, root.colors.accentFill.g,
                                           root.colors.accentFill.b, 0.45)
                                 : root.colors.accentFill
    }
    // The grown part: a full-size rounded fill cut at the progress, so the cut edge stays straight.
    Item {
        objectName: "autoAdvance.progress"
        width: countdown.running ? root.width * countdown.progress : 0
        height: root.height
        clip: true
        visible: countdown.running

        Rectangle {
            width: root.width
            height: root.height
            radius: 14
            antialiasing: true
            color: root.colors.accentFill
        }
    }
    Row {
        anchors.centerIn: parent
        spacing: symbol.visible ? 8 : 0

        SymbolImage {
            id: symbol
            name: countdown.paused ? "pause.fill" : root.systemImage
            size: TextStyle.body
            color: "white"
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: root.title
            color: "white"
            font.pixelSize: TextStyle.body
            font.weight: Font.DemiBold
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.floor(TextStyle.body * 0.85)
            elide: Text.ElideRight
            width: Math.min(implicitWidth, root.width - 36 - (symbol.visible ? symbol.width + 8 : 0))
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    MouseArea {
        anchors.fill: parent
        onPressed: countdown.touchBegan()
        onReleased: countdown.touchEnded()
        onCanceled: countdown.touchCancelled()
    }
}
