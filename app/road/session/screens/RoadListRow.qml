pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// What a road row of the road list shows: the symbol on a tinted tile, the title and an optional
// subtitle, the word count and, once the road was finished, its best stars.
//
//   RoadListRow { row: section.modelData.rows[0] }   // a row of the road list model
Item {
    id: root
    objectName: "road.row." + row.roadId

    property roadListRow row
    readonly property string symbol: row.symbol
    // "accent", "secondary", "green", "yellow" or "indigo".
    readonly property string tint: row.tint
    readonly property string title: row.title
    readonly property string subtitle: row.subtitle
    readonly property int words: row.words
    // -1: never finished, no stars.
    readonly property int stars: row.stars
    property ThemePalette colors: Theme.colors
    readonly property color tintColor: {
        switch (root.tint) {
        case "accent": return root.colors.accent
        case "green": return root.colors.success
        case "yellow": return root.colors.gold
        case "indigo": return root.colors.dark ? "#5e5ce6" : "#5856d6"
        default: return root.colors.inkSecondary
        }
    }

    implicitWidth: 320
    implicitHeight: Math.max(38, texts.implicitHeight) + 4

    Rectangle {
        id: tile
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 38
        height: 38
        radius: 10
        color: Qt.rgba(root.tintColor.r, root.tintColor.g, root.tintColor.b, 0.14)
        antialiasing: true
        SymbolImage {
            anchors.centerIn: parent
            name: root.symbol
            size: 18
            font.weight: Font.DemiBold
            color: root.tintColor
        }
    }
    Column {
        id: texts
        anchors.left: tile.right
        anchors.leftMargin: 12
        anchors.right: trailing.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        Text {
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: TextStyle.body
            font.weight: Font.DemiBold
            color: root.colors.ink
        }
        Text {
            width: parent.width
            visible: root.subtitle !== ""
            text: root.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: TextStyle.caption
            color: root.colors.inkSecondary
        }
    }
    Row {
        id: trailing
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        Column {
            anchors.verticalCenter: parent.verticalCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: root.words + " words"
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Number(root.words).toLocaleString(Qt.locale(), "f", 0)
                font.pixelSize: TextStyle.subheadline
                font.weight: Font.DemiBold
                color: root.colors.inkSecondary
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "words"
                font.pixelSize: TextStyle.caption2
                color: root.colors.inkSecondary
            }
        }
        Row {
            objectName: "road.stars"
            visible: root.stars >= 0
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Accessible.role: Accessible.StaticText
            Accessible.name: root.stars + " of 3 stars"
            Repeater {
                model: 3
                SymbolImage {
                    required property int index
                    readonly property bool earned: index < root.stars
                    name: earned ? "star.fill" : "star"
                    size: TextStyle.caption
                    color: earned ? root.colors.gold : root.colors.inkTertiary
                    opacity: earned ? 1 : 0.5
                }
            }
        }
    }
}
