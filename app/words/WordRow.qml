pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// One word of the Words list: the word with its coloured article and, under it, its meaning in
// amber (up to two lines); at the trailing end "new" for a word not in review, else its box dots with "due" under
// them when it is due. A tap opens the word (clicked).
//
//   WordRow { vocabulary: stores.vocabulary; word: "tisch"; meaning: "table"; reviewed: true; box: 2; due: false }
Item {
    id: root

    required property QtObject vocabulary
    required property string word
    property string meaning
    property bool reviewed: false
    property int box: 0
    property bool due: false
    property bool separator: true
    property ThemePalette colors: Theme.colors

    signal clicked()

    implicitHeight: Math.max(44, texts.implicitHeight + 20)
    // A right-to-left word reads from the right: its dots and "new" move to the left.
    LayoutMirroring.enabled: LearningScript.rightToLeft
    LayoutMirroring.childrenInherit: true
    Accessible.role: Accessible.Button
    Accessible.name: word + (meaning !== "" ? ", " + meaning : "") + (reviewed ? (due ? ", due" : "") : ", new")
    Accessible.onPressAction: root.clicked()

    PressTint {
        anchors.fill: parent
        pressed: area.pressed
        pressedOpacity: 0.06
        color: root.colors.ink
    }
    Column {
        id: texts
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: trailing.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        ArticleWord {
            objectName: "wordRow.word"
            anchors.left: parent.left
            vocabulary: root.vocabulary
            word: root.word
            font: Qt.font({ pixelSize: TextStyle.body })
        }
        Text {
            objectName: "wordRow.meaning"
            width: parent.width
            visible: root.meaning !== ""
            text: root.meaning
            // Under a right-to-left word the meaning lines up with it; otherwise it follows its own script.
            horizontalAlignment: LearningScript.rightToLeft ? Text.AlignRight : undefined
            LayoutMirroring.enabled: false
            // Two lines hold the longest translations; the word's page shows any longer one whole.
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: TextStyle.subheadline
            color: root.colors.goldInk
        }
    }
    Item {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: root.reviewed ? dots.implicitWidth : newText.implicitWidth
        height: root.reviewed ? stateColumn.implicitHeight : newText.implicitHeight

        Text {
            id: newText
            objectName: "wordRow.new"
            visible: !root.reviewed
            text: "new"
            font.pixelSize: TextStyle.caption2
            font.weight: Font.Bold
            color: root.colors.inkSecondary
        }
        Column {
            id: stateColumn
            visible: root.reviewed
            anchors.right: parent.right
            spacing: 4
            BoxDots {
                id: dots
                anchors.right: parent.right
                box: root.box
            }
            Text {
                objectName: "wordRow.due"
                anchors.right: parent.right
                visible: root.due
                text: "due"
                font.pixelSize: TextStyle.caption2
                font.weight: Font.Bold
                color: root.colors.gold
            }
        }
    }
    RowSeparator {
        visible: root.separator
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
