pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A topic of a theme world: its title and word count over a grid of its lesson tiles (at least
// 140 points per column, 10 points apart).
CardModifier {
    id: root

    property string topicTitle
    property string wordCountText
    property QtObject lessons
    property ThemePalette colors: Theme.colors

    signal lessonTapped(string lessonId)

    padding: 16
    radius: 20

    Column {
        width: root.width - 2 * root.padding
        spacing: 12

        Item {
            width: parent.width
            height: Math.max(titleText.implicitHeight, countText.implicitHeight)
            Text {
                id: titleText
                width: parent.width - countText.implicitWidth - 8
                text: root.topicTitle
                elide: Text.ElideRight
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: root.colors.ink
            }
            Text {
                id: countText
                anchors.right: parent.right
                anchors.baseline: titleText.baseline
                text: root.wordCountText
                font.pixelSize: TextStyle.footnote
                color: root.colors.inkTertiary
            }
        }

        Flow {
            id: grid
            // As many columns of at least 140 points as fit, sharing the width.
            readonly property int columns: Math.max(1, Math.floor((width + spacing) / (140 + spacing)))
            readonly property real tileWidth: (width - (columns - 1) * spacing) / columns
            width: parent.width
            spacing: 10

            Repeater {
                model: root.lessons
                delegate: WorldLessonTile {
                    width: grid.tileWidth
                    onClicked: root.lessonTapped(id)
                }
            }
        }
    }
}
