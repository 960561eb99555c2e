pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A thin live bar of the microphone level while recording: empty at −60 dBFS, full at 0; red
// when the peak clips, yellow when the voice is too quiet for the check, green otherwise.
Item {
    id: root

    property real levelDBFS: -120
    property real peakDBFS: -120
    property ThemePalette colors: Theme.colors
    readonly property LevelMeterModel model: meter

    implicitWidth: 358
    implicitHeight: 10
    height: 10

    Accessible.role: Accessible.Indicator
    Accessible.name: qsTr("Input level")
    Accessible.description: meter.accessibleValue

    LevelMeterModel {
        id: meter
        levelDBFS: root.levelDBFS
        peakDBFS: root.peakDBFS
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        antialiasing: true
        color: MicPalette.quaternaryFill(root.colors.dark)
    }
    Rectangle {
        objectName: "level.bar"
        width: meter.fill * root.width
        height: parent.height
        radius: height / 2
        antialiasing: true
        visible: width > 0
        color: MicPalette.system(meter.tone, root.colors.dark)
        Behavior on width { NumberAnimation { duration: 50; easing.type: Easing.Linear } }
    }
}
