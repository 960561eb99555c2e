pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// The main action: white semibold text on `accentFill`, radius 14, at least 52 high (44 compact).
// The button is as wide as its label unless the screen gives it a width.
T.Button {
    id: control

    property bool compact: false
    property string systemImage
    property ThemePalette colors: Theme.colors

    leftPadding: 18
    rightPadding: 18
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
        color: "white"
        font: control.font
    }
    background: Rectangle {
        radius: 14
        color: control.colors.accentFill
        antialiasing: true

        PressTint {
            anchors.fill: parent
            radius: parent.radius
            pressed: control.pressed
            pressedOpacity: 0.16
            color: "black"
        }
    }
}
