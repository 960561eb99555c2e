pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// The secondary action: `ink` semibold text on `secondaryFill`, radius 14, at least 52 high (44 compact).
T.Button {
    id: control

    property bool compact: false
    property string systemImage
    property ThemePalette colors: Theme.colors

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
        color: control.colors.ink
        font: control.font
    }
    background: Rectangle {
        radius: 14
        color: control.colors.secondaryFill
        antialiasing: true

        PressTint {
            anchors.fill: parent
            radius: parent.radius
            pressed: control.pressed
            pressedOpacity: 0.08
            color: control.colors.ink
        }
    }
}
