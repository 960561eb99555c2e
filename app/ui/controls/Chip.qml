pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A chip (only a look; wrap it in a button to make it tappable): optional symbol and title on a capsule,
// `accent` on `accentSoft` when selected. It always takes its full text width, never truncating.
Rectangle {
    id: root

    property string title
    property string systemImage
    property bool selected: false
    property ThemePalette colors: Theme.colors
    readonly property color foreground: selected ? colors.accent : colors.ink

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 14
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    antialiasing: true
    color: selected ? colors.accentSoft : colors.secondaryFill

    Accessible.role: Accessible.StaticText
    Accessible.name: title

    Row {
        id: row
        anchors.centerIn: parent
        spacing: symbol.visible ? 5 : 0

        SymbolImage {
            id: symbol
            name: root.systemImage
            size: TextStyle.footnote
            font.weight: Font.DemiBold
            color: root.foreground
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: root.title
            font.pixelSize: TextStyle.footnote
            font.weight: Font.DemiBold
            color: root.foreground
            wrapMode: Text.NoWrap
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
