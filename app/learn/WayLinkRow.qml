pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// A plain link row: the text in the accent colour and a chevron at the far end.
T.AbstractButton {
    id: root

    property ThemePalette colors: Theme.colors

    implicitHeight: 28
    padding: 0
    Accessible.name: text

    contentItem: Item {
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font.pixelSize: TextStyle.subheadline
            font.weight: Font.DemiBold
            color: root.colors.accent
            opacity: root.pressed ? 0.5 : 1
        }
        SymbolImage {
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            name: "chevron.right"
            size: TextStyle.footnote
            color: root.colors.inkTertiary
        }
    }
}
