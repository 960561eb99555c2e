pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// What the filled buttons share: semibold text on a filled shape of radius 14, at least 52 high
// (44 compact), tinted while pressed. The button is as wide as its label unless the screen gives
// it a width. PrimaryButtonStyle and SecondaryButtonStyle choose the colours.
T.Button {
    id: control

    property bool compact: false
    property string systemImage
    property ThemePalette colors: Theme.colors
    property color ink
    property color fill
    property color pressTint
    property real pressOpacity

    leftPadding: 16
    rightPadding: 16
    topPadding: compact ? 10 : 14
    bottomPadding: compact ? 10 : 14
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(compact ? 44 : 52, implicitContentHeight + topPadding + bottomPadding)
    opacity: enabled ? 1 : 0.4

    font.pixelSize: TextStyle.body
    font.weight: Font.DemiBold

    contentItem: ButtonLabel {
        text: control.text
        systemImage: control.systemImage
        color: control.ink
        font: control.font
    }
    background: Rectangle {
        radius: 14
        color: control.fill
        antialiasing: true

        PressTint {
            anchors.fill: parent
            radius: 14
            pressed: control.pressed
            pressedOpacity: control.pressOpacity
            color: control.pressTint
        }
    }
}
