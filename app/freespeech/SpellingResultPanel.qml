pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The check of a spelled take: the verdict with the count of right letters and the words heard,
// then one row per letter of the word (its code word, and a check mark, the word heard in its
// place, or "missing"), then the heard words that belong to no letter. A pure view of the
// practice model's result.
//
//   SpellingResultPanel { width: parent.width; model: practice }
Column {
    id: root

    required property SpellingPracticeModel model
    property ThemePalette colors: Theme.colors

    spacing: 14

    Row {
        objectName: "spellResult.summary"
        width: root.width
        spacing: 10
        SymbolImage {
            id: verdict
            anchors.verticalCenter: parent.verticalCenter
            name: root.model.perfect ? "checkmark.circle.fill" : "exclamationmark.circle.fill"
            size: TextStyle.title2
            color: root.model.perfect ? root.colors.success : root.colors.warning
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - verdict.width - parent.spacing
            spacing: 2
            Text {
                objectName: "spellResult.headline"
                width: parent.width
                text: root.model.summary
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: root.colors.ink
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "spellResult.heard"
                visible: root.model.heardLine !== ""
                width: parent.width
                text: root.model.heardLine
                textFormat: Text.PlainText
                font.pixelSize: TextStyle.caption
                color: root.colors.inkSecondary
                wrapMode: Text.Wrap
            }
        }
    }
    Column {
        objectName: "spellResult.letters"
        width: root.width
        spacing: 6
        Repeater {
            model: root.model.rows
            delegate: Rectangle {
                id: row
                required property var modelData
                required property int index
                objectName: "spellResult.row." + index
                width: root.width
                height: Math.max(letter.implicitHeight, mark.implicitHeight) + 18
                radius: 10
                antialiasing: true
                color: root.colors.secondaryFill
                Text {
                    id: letter
                    x: 12
                    width: 30
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.letter
                    textFormat: Text.PlainText
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: root.colors.ink
                }
                Text {
                    anchors.left: letter.right
                    anchors.leftMargin: 10
                    anchors.right: mark.left
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.expected
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: TextStyle.body
                    color: root.colors.ink
                }
                Item {
                    id: mark
                    objectName: "spellResult.mark." + row.index
                    readonly property string status: row.modelData.status
                    implicitWidth: status === "correct" ? check.width : markText.implicitWidth
                    implicitHeight: status === "correct" ? check.height : markText.implicitHeight
                    width: implicitWidth
                    height: implicitHeight
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    SymbolImage {
                        id: check
                        visible: mark.status === "correct"
                        name: "checkmark"
                        color: root.colors.success
                    }
                    Text {
                        id: markText
                        visible: mark.status !== "correct"
                        text: mark.status === "wrong" ? qsTr("heard “%1”").arg(row.modelData.heard) : qsTr("missing")
                        textFormat: Text.PlainText
                        font.pixelSize: TextStyle.caption
                        color: root.colors.warning
                    }
                }
            }
        }
        Text {
            objectName: "spellResult.extra"
            visible: root.model.extraLine !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, root.width)
            text: root.model.extraLine
            textFormat: Text.PlainText
            font.pixelSize: TextStyle.caption
            color: root.colors.inkSecondary
            wrapMode: Text.Wrap
        }
    }
}
