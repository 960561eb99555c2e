pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A screen with nothing to show yet: a symbol and a title, centred, and an optional line under
// them.
//
//   EmptyStateView { title: "Not enough words yet"; systemImage: "tray" }
Item {
    id: root

    required property string title
    property string systemImage
    property string description
    property ThemePalette colors: Theme.colors

    implicitWidth: 390
    implicitHeight: 844

    Column {
        anchors.centerIn: parent
        width: parent.width - 64
        spacing: 12

        SymbolImage {
            objectName: "emptyState.symbol"
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.systemImage
            size: TextStyle.largeTitle
            color: root.colors.inkTertiary
        }
        Text {
            objectName: "emptyState.title"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.title
            font.pixelSize: TextStyle.title2
            font.weight: Font.Bold
            color: root.colors.ink
            Accessible.role: Accessible.Heading
        }
        Text {
            objectName: "emptyState.description"
            visible: root.description !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.description
            font.pixelSize: TextStyle.body
            color: root.colors.inkSecondary
        }
    }
}
