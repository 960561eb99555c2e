pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// One chat's button: its symbol over its name. The chat opened last is `highlighted` (white on
// the accent fill); a pressed button darkens, a disabled one fades.
//
//   ChatHandOffButton { raw: "claude"; name: "Claude"; symbol: "sparkle"; highlighted: true }
T.Button {
    id: control

    property string raw
    property string name
    property string symbol
    property ThemePalette colors: Theme.colors

    objectName: "import." + raw
    topPadding: 12
    bottomPadding: 12
    leftPadding: 6
    rightPadding: 6
    implicitWidth: 100
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    opacity: enabled ? 1 : 0.45
    Accessible.name: "Open in " + name

    contentItem: Column {
        spacing: 4
        SymbolImage {
            anchors.horizontalCenter: parent.horizontalCenter
            name: control.symbol
            size: 18
            font.weight: Font.Bold
            color: control.highlighted ? "white" : control.colors.ink
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: control.name
            textFormat: Text.PlainText
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.round(TextStyle.subheadline * 0.8)
            font.pixelSize: TextStyle.subheadline
            font.weight: Font.DemiBold
            color: control.highlighted ? "white" : control.colors.ink
        }
    }
    background: Rectangle {
        radius: 14
        color: control.highlighted ? control.colors.accentFill : control.colors.secondaryFill
        antialiasing: true

        Rectangle {
            anchors.fill: parent
            radius: 14
            color: "black"
            opacity: control.pressed ? 0.12 : 0
            antialiasing: true
        }
    }
}
