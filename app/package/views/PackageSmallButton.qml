pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// The small button at the end of a package row: footnote semibold text in a capsule, white on
// `accentFill` when prominent, `accent` on a soft accent fill otherwise (the bordered look).
T.Button {
    id: control

    property bool prominent: false
    property ThemePalette colors: Theme.colors

    leftPadding: 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(30, implicitContentHeight + topPadding + bottomPadding)
    opacity: enabled ? 1 : 0.4

    font.pixelSize: TextStyle.footnote
    font.weight: Font.DemiBold
    Accessible.name: text

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.prominent ? "white" : control.colors.accent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        maximumLineCount: 1
    }
    background: Rectangle {
        radius: height / 2
        antialiasing: true
        color: control.prominent ? control.colors.accentFill
                                 : Qt.rgba(control.colors.accent.r, control.colors.accent.g, control.colors.accent.b,
                                           control.colors.dark ? 0.24 : 0.14)

        PressTint {
            anchors.fill: parent
            radius: height / 2
            pressed: control.pressed
            pressedOpacity: 0.12
            color: control.prominent ? "black" : control.colors.ink
        }
    }
}
