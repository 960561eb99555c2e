pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// One word of a pasted answer: a tap leaves it out or takes it back. A kept word shows a green
// check, a left-out one an empty circle and fades. Everything shown came from the chat and is
// drawn as plain text.
Item {
    id: root

    property string word
    property string article
    property string plural
    property string translation
    property string example
    property bool kept: true
    property var notes: []
    property bool separator: true
    property ThemePalette colors: Theme.colors

    signal toggled()

    width: parent ? parent.width : 320
    implicitHeight: content.implicitHeight + 22
    Accessible.role: Accessible.CheckBox
    Accessible.name: (article !== "" ? article + " " : "") + word
    Accessible.checkable: true
    Accessible.checked: kept
    Accessible.onPressAction: root.toggled()
    Accessible.onToggleAction: root.toggled()

    PressTint {
        anchors.fill: parent
        pressed: area.pressed
        pressedOpacity: 0.06
        color: root.colors.ink
    }
    Row {
        id: content
        x: 16
        y: 11
        width: root.width - 32
        spacing: 10

        SymbolImage {
            objectName: "import.row.mark"
            name: root.kept ? "checkmark.circle.fill" : "circle"
            size: TextStyle.body
            color: root.kept ? root.colors.success : root.colors.inkTertiary
        }
        Column {
            width: content.width - 30
            spacing: 3
            opacity: root.kept ? 1 : 0.45

            Row {
                spacing: 6
                Text {
                    visible: root.article !== ""
                    text: root.article
                    textFormat: Text.PlainText
                    font.pixelSize: TextStyle.body
                    font.weight: Font.DemiBold
                    color: root.article !== "" ? root.colors.articleColor(root.article) : root.colors.ink
                }
                Text {
                    id: wordText
                    objectName: "import.row.word"
                    text: root.word
                    textFormat: Text.PlainText
                    font.pixelSize: TextStyle.body
                    font.weight: Font.DemiBold
                    color: root.colors.ink
                }
                Text {
                    visible: root.plural !== ""
                    anchors.baseline: wordText.baseline
                    text: "· die " + root.plural
                    textFormat: Text.PlainText
                    font.pixelSize: TextStyle.subheadline
                    color: root.colors.inkSecondary
                }
            }
            Text {
                width: parent.width
                visible: root.translation !== ""
                text: root.translation
                textFormat: Text.PlainText
                font.pixelSize: TextStyle.subheadline
                color: root.colors.goldInk
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "import.row.example"
                width: parent.width
                visible: root.example !== ""
                text: root.example
                textFormat: Text.PlainText
                font.pixelSize: TextStyle.caption
                color: root.colors.inkSecondary
                wrapMode: Text.Wrap
            }
            Repeater {
                model: root.notes
                Text {
                    required property string modelData
                    width: parent.width
                    text: modelData
                    textFormat: Text.PlainText
                    font.pixelSize: TextStyle.caption
                    font.weight: Font.DemiBold
                    color: root.colors.warning
                    wrapMode: Text.Wrap
                }
            }
        }
    }
    RowSeparator {
        visible: root.separator
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: root.toggled()
    }
}
