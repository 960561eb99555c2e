pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A wrong sentence against the right one, word by word: the wrong row (when shown) with a red
// cross and its extra or changed words struck through, the right row with a green check and its
// missing or changed words highlighted. Takes the full width it is given. Sentences of a
// right-to-left learning language run from the right, their symbol before them there.
//
//   CorrectionView { width: parent.width; base: "Ich habe ein Hund."; rightText: "Ich habe einen Hund."; showBase: true }
Column {
    id: root

    property alias base: correction.base
    property alias rightText: correction.right
    property bool showBase: true
    property real fontSize: TextStyle.title3
    // Set from the screen's model where it knows the sentences' language better than the setting.
    property bool rightToLeft: LearningScript.rightToLeft
    property ThemePalette colors: Theme.colors

    spacing: 8

    CorrectionModel {
        id: correction
    }

    // One sentence as a row of words behind its symbol: the wrong one struck through where it
    // differs, the right one highlighted.
    component Side: Row {
        id: side
        required property bool wrong
        required property var words
        readonly property color tone: side.wrong ? root.colors.danger : root.colors.success

        width: root.width
        spacing: 8
        LayoutMirroring.enabled: root.rightToLeft
        Accessible.role: Accessible.StaticText

        SymbolImage {
            y: 3
            name: side.wrong ? "xmark.circle.fill" : "checkmark.circle.fill"
            size: root.fontSize
            color: side.tone
        }
        Flow {
            objectName: side.objectName + ".words"
            width: side.width - root.fontSize * 1.2 - 8
            layoutDirection: root.rightToLeft ? Qt.RightToLeft : Qt.LeftToRight
            spacing: root.fontSize * 0.28
            Repeater {
                model: side.words
                delegate: Rectangle {
                    id: piece
                    required property string text
                    required property bool changed
                    width: label.implicitWidth + (piece.changed ? 4 : 0)
                    height: label.implicitHeight
                    radius: 4
                    color: piece.changed ? Qt.rgba(side.tone.r, side.tone.g, side.tone.b, 0.14) : "transparent"
                    Text {
                        id: label
                        anchors.centerIn: parent
                        text: piece.text
                        font.pixelSize: root.fontSize
                        font.weight: piece.changed ? Font.Bold : side.wrong ? Font.Normal : Font.DemiBold
                        font.strikeout: piece.changed && side.wrong
                        color: piece.changed ? side.tone : root.colors.ink
                    }
                }
            }
        }
    }

    Side {
        objectName: "correction.wrong"
        visible: root.showBase
        wrong: true
        words: correction.wrongWords
    }
    Side {
        objectName: "correction.right"
        wrong: false
        words: correction.rightWords
    }
}
