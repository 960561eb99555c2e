pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A number tile: the value in bold `tint`, counting up to a new value, over a one-line label that shrinks
// to 70 % before it truncates. Give it the full width.
Rectangle {
    id: root

    property int value: 0
    property string label
    property color tint: colors.ink
    property ThemePalette colors: Theme.colors

    // The number on screen, moving to `value`.
    property real shownValue: value
    Behavior on shownValue {
        NumberAnimation { duration: 350; easing.type: Easing.OutCubic }
    }

    implicitWidth: Math.max(valueText.implicitWidth, labelText.implicitWidth) + 24
    implicitHeight: column.implicitHeight + 24
    radius: 12
    antialiasing: true
    color: colors.secondaryFill

    Accessible.role: Accessible.StaticText
    Accessible.name: ControlMetrics.plainNumber(value) + " " + label

    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width
        spacing: 2

        Text {
            id: valueText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: ControlMetrics.plainNumber(root.shownValue)
            font.pixelSize: TextStyle.title2
            font.weight: Font.Bold
            color: root.tint
            Accessible.ignored: true
        }
        Text {
            id: labelText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.label
            font.pixelSize: TextStyle.caption
            font.weight: Font.Medium
            color: root.colors.inkSecondary
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.floor(TextStyle.caption * 0.7)
            elide: Text.ElideRight
            Accessible.ignored: true
        }
    }
}
