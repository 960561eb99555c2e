pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A card: the content padded on all edges, on a rounded `card` surface with a soft shadow and a hairline
// outline in light, no shadow and a full outline in dark. Its children are laid out inside the padding;
// give the card its width (cards stretch to the width they are offered).
Item {
    id: root

    property real padding: 16
    property real radius: 20
    property ThemePalette colors: Theme.colors
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width + 2 * padding
    implicitHeight: holder.childrenRect.height + 2 * padding

    SoftShadow {
        anchors.fill: surface
        radius: root.radius
        visible: !root.colors.dark
    }
    Rectangle {
        id: surface
        anchors.fill: parent
        radius: root.radius
        color: root.colors.card
        antialiasing: true
    }
    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: root.padding
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: root.colors.dark ? 1 : 0.5
        border.color: Qt.rgba(root.colors.border.r, root.colors.border.g, root.colors.border.b,
                              root.colors.dark ? 1 : 0.6)
        antialiasing: true
    }
}
