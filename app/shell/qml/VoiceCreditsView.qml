pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quendal

// The voice credits: every licensed speaker recording of the package with its author and licence,
// searchable by word or author; a row opens its source page.
//
//   VoiceCreditsView { references: library }
Rectangle {
    id: root

    required property QtObject references
    property ThemePalette colors: Theme.colors
    readonly property VoiceCreditsModel model: credits
    readonly property string title: "Word recordings"

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    VoiceCreditsModel {
        id: credits
        references: root.references
        search: field.text
    }
    Component.onCompleted: credits.load()

    Column {
        id: top
        x: 16
        y: 16
        width: root.width - 32
        spacing: 12

        Text {
            text: root.title
            font.pixelSize: TextStyle.largeTitle
            font.weight: Font.Bold
            color: root.colors.ink
            Accessible.role: Accessible.Heading
        }
        TextField {
            id: field
            objectName: "credits.search"
            width: parent.width
            font.pixelSize: TextStyle.body
            color: root.colors.ink
            leftPadding: 12
            background: Rectangle {
                radius: 10
                color: root.colors.secondaryFill
            }
            Accessible.name: "Search"
        }
    }

    // The rows on one card surface, which ends with the last row.
    Rectangle {
        anchors.top: top.bottom
        anchors.topMargin: 16
        x: 16
        width: root.width - 32
        height: Math.min(list.contentHeight, root.height - y - 16)
        radius: 12
        color: root.colors.card
        antialiasing: true

        ListView {
            id: list
            objectName: "credits.list"
            anchors.fill: parent
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: credits.rows
            delegate: ListRow {
                required property string word
                required detail
                required property int index
                width: list.width
                title: word
                tappable: true
                separator: index < list.count - 1
                onClicked: credits.open(index)
            }
        }
    }
}
