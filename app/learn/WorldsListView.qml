pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// "Topics & lessons": every theme world with how far the learner has got; a row asks for that
// world's screen (`worldRequested`), which the screen that shows this list pushes.
//
//   WorldsListView { vocabulary: app.vocabulary; learning: app.learning; onWorldRequested: id => … }
Rectangle {
    id: root

    required property QtObject vocabulary
    required property QtObject learning
    property ThemePalette colors: Theme.colors
    readonly property WorldsListModel model: worlds
    readonly property string title: "Topics & lessons"

    signal worldRequested(string worldId)

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    WorldsListModel {
        id: worlds
        vocabulary: root.vocabulary
        learning: root.learning
    }

    ListView {
        id: list
        objectName: "worlds.list"
        anchors.fill: parent
        anchors.margins: 16
        clip: true
        spacing: 8
        boundsBehavior: Flickable.StopAtBounds
        model: worlds.rows
        delegate: CardPressStyle {
            id: row
            required property string id
            required property string title
            required property string subtitle
            objectName: "worlds." + id
            width: list.width
            cornerRadius: 12
            Accessible.role: Accessible.Button
            Accessible.name: title + ", " + subtitle
            onClicked: root.worldRequested(id)

            contentItem: Rectangle {
                implicitHeight: texts.implicitHeight + 24
                radius: 12
                color: root.colors.card
                antialiasing: true
                CardTexts {
                    id: texts
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 32
                    title: row.title
                    subtitle: row.subtitle
                }
            }
        }
    }
}
