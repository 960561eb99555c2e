pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A wrong sentence against the right one, word by word: the wrong row (when shown) with a red
// cross and its extra or changed words struck through, the right row with a green check and its
// missing or changed words highlighted. Takes the full width it is given.
//
//   CorrectionView { width: parent.width; base: "Ich habe ein Hund."; rightText: "Ich habe einen Hund."; showBase: true }
Column {
    id: root

    property alias base: correction.base
    property alias rightText: correction.right
    property bool showBase: true
    property real fontSize: TextStyle.title3
    property ThemePalette colors: Theme.colors

    spacing: 8

    CorrectionModel {
        id: correction
    }

    Repeater {
        model: [
            { "id": "correction.wrong", "words": correction.wrongWords, "symbol": "xmark.circle.fill", "wrong": true },
            { "id": "correction.right", "words": correction.rightWords, "symbol": "checkmark.circle.fill", "wrong": false }
        ]
        delegate: Row {
            id: sideRow
            required property var modelData
            readonly property color tone: sideRow.modelData.wrong ? root.colors.danger : root.colors.success

            objectName: sideRow.modelData.id
            visible: !sideRow.modelData.wrong || root.showBase
            width: root.width
            spacing: 8
            Accessible.role: Accessible.StaticText

            SymbolImage {
                y: 3
                name: sideRow.modelData.symbol
                size: root.fontSize
                color: parent.tone
            }
            Flow {
                width: parent.width - root.fontSize * 1.2 - 8
                spacing: root.fontSize * 0.28
                Repeater {
                    model: sideRow.modelData.words
                    delegate: Rectangle {
                        required property string text
                        required property bool changed
                        width: label.implicitWidth + (changed ? 4 : 0)
                        height: label.implicitHeight
                        radius: 4
                        color: changed ? Qt.rgba(sideRow.tone.r, sideRow.tone.g, sideRow.tone.b, 0.14) : "transparent"
                        Text {
                            id: label
                            anchors.centerIn: parent
                            text: parent.text
                            font.pixelSize: root.fontSize
                            font.weight: parent.changed ? Font.Bold : sideRow.modelData.wrong ? Font.Normal : Font.DemiBold
                            font.strikeout: parent.changed && sideRow.modelData.wrong
                            color: parent.changed ? sideRow.tone : root.colors.ink
                        }
                    }
                }
            }
        }
    }
}
