pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A capsule progress bar, exactly as high as it is made. Any progress above zero shows at least a round
// dot; the value read out is the unclamped percentage.
Item {
    id: root

    property real value: 0
    property color tint: colors.accentFill
    property ThemePalette colors: Theme.colors
    readonly property real fillWidth: ControlMetrics.progressFillWidth(width, height, value)
    readonly property string accessibleValue: ControlMetrics.percentText(value)

    implicitWidth: 200
    implicitHeight: 8

    Accessible.role: Accessible.ProgressBar
    Accessible.name: accessibleValue

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        antialiasing: true
        color: root.colors.secondaryFill
    }
    Rectangle {
        objectName: "progress.fill"
        width: root.fillWidth
        height: parent.height
        visible: width > 0
        radius: height / 2
        antialiasing: true
        color: root.tint
    }
}
