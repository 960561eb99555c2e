pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The grammar topics by level, each with its progress symbol and clean-round counter. A tap
// asks for the topic's round through topicChosen: the host pushes it on its stack.
//
//   GrammarListView { env: learn }   // pushed by the Learn home
Rectangle {
    id: root

    // The Learn tab's environment the list and its rounds run in.
    required property LearnEnvironment env
    property ThemePalette colors: Theme.colors
    // The environment's topics unless a host hands in its own list.
    property GrammarListModel list: GrammarListModel {
        env: root.env
        Component.onCompleted: open()
    }

    signal topicChosen(string topicId)

    implicitWidth: 390
    implicitHeight: 844
    color: colors.background

    Text {
        id: navTitle
        x: 20
        y: 10
        text: qsTr("Grammar")
        font.pixelSize: TextStyle.headline
        font.weight: Font.DemiBold
        color: root.colors.ink
    }

    ListView {
        objectName: "grammar.list"
        anchors { left: parent.left; right: parent.right; top: navTitle.bottom; bottom: parent.bottom; topMargin: 8 }
        clip: true
        model: root.list.topics
        section.property: "level"
        section.delegate: GrammarLevelHeading {}
        delegate: Rectangle {
            id: row
            required property var model
            required property string title
            required property string term
            required property string symbol
            required property string tone
            required property string counter
            readonly property string topicId: row.model.id
            objectName: "grammar.topic." + topicId
            x: 16
            width: ListView.view.width - 32
            height: Math.max(56, texts.implicitHeight + 20)
            radius: 12
            color: root.colors.card
            Accessible.role: Accessible.Button
            Accessible.name: row.title

            Row {
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 14; rightMargin: 14 }
                spacing: 12
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: row.symbol
                    size: TextStyle.title3
                    color: root.colors.named(row.tone)
                }
                Column {
                    id: texts
                    width: parent.width - 60 - countText.width
                    spacing: 2
                    Text {
                        width: parent.width
                        elide: Text.ElideRight
                        text: row.title
                        font.pixelSize: TextStyle.body
                        font.weight: Font.DemiBold
                        color: root.colors.ink
                    }
                    Text {
                        width: parent.width
                        elide: Text.ElideRight
                        text: row.term
                        font.pixelSize: TextStyle.footnote
                        color: root.colors.inkSecondary
                    }
                }
                Text {
                    id: countText
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.counter
                    font.pixelSize: TextStyle.footnote
                    font.weight: Font.DemiBold
                    color: root.colors.inkTertiary
                }
            }
            TapHandler {
                onTapped: root.topicChosen(row.topicId)
            }
        }
    }
}
