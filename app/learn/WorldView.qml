pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// One theme world: a header with the world's region of the map, its title and how many of its
// words the learner knows, then one card per topic with a tile per lesson. A tile asks for its
// lesson (`lessonRequested`); the screen that runs lessons pushes it and calls
// `model.closeLesson()` when it is popped.
//
//   WorldView { vocabulary: app.vocabulary; learning: app.learning; worldId: "lake" }
Rectangle {
    id: root

    required property QtObject vocabulary
    required property QtObject learning
    required property string worldId
    property ThemePalette colors: Theme.colors
    readonly property WorldViewModel model: world
    readonly property string title: world.title

    signal lessonRequested(string lessonId)

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    WorldViewModel {
        id: world
        vocabulary: root.vocabulary
        learning: root.learning
        worldId: root.worldId
        onLessonRequested: id => root.lessonRequested(id)
    }

    Flickable {
        id: flick
        objectName: "world.scroll"
        anchors.fill: parent
        contentHeight: page.implicitHeight + 20 + 32
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: page
            y: 20
            width: Math.min(flick.width - 40, 640)
            x: (flick.width - width) / 2
            spacing: 20

            // The header card: the region's picture, the title and the progress.
            Rectangle {
                id: header
                objectName: "world.header"
                width: page.width
                height: headerColumn.implicitHeight
                radius: 20
                color: root.colors.card
                clip: true
                antialiasing: true

                Column {
                    id: headerColumn
                    width: parent.width

                    WorldMapPicture {
                        objectName: "world.picture"
                        width: parent.width
                        height: 150
                        region: world.region
                        ratio: 2.2
                        topRadius: 20
                        visible: world.region !== "" && hasPicture
                    }
                    Column {
                        x: 16
                        width: parent.width - 32
                        topPadding: 16
                        bottomPadding: 16
                        spacing: 8

                        Text {
                            objectName: "world.title"
                            width: parent.width
                            text: world.title
                            wrapMode: Text.Wrap
                            font.pixelSize: TextStyle.title2
                            font.weight: Font.Bold
                            color: root.colors.ink
                            Accessible.role: Accessible.Heading
                        }
                        Text {
                            objectName: "world.summary"
                            width: parent.width
                            text: world.summary
                            wrapMode: Text.Wrap
                            font.pixelSize: TextStyle.subheadline
                            font.weight: Font.Medium
                            color: root.colors.inkSecondary
                        }
                        ProgressBar {
                            objectName: "world.progress"
                            width: parent.width
                            height: 6
                            value: world.progress
                            tint: root.colors.accent
                        }
                    }
                }
                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: "transparent"
                    antialiasing: true
                    border.width: 0.5
                    border.color: Qt.rgba(root.colors.border.r, root.colors.border.g, root.colors.border.b, 0.6)
                }
            }

            Repeater {
                model: world.topics
                delegate: WorldTopicCard {
                    required property string id
                    required property string title
                    required property string wordCount
                    required property QtObject tiles
                    objectName: "topic." + id
                    width: page.width
                    topicTitle: title
                    wordCountText: wordCount
                    lessons: tiles
                    onLessonTapped: lessonId => world.openLesson(lessonId)
                }
            }
        }
    }
}
