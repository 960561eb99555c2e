pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// "n of m right" under a seal (all right) or a check, with an optional hint below.
CardModifier {
    id: root

    required property TextExercise exercise
    property string hint

    Column {
        width: parent.width
        spacing: 10
        SymbolImage {
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.exercise.allRight ? "checkmark.seal.fill" : "checkmark.circle"
            size: 40
            color: root.exercise.allRight ? root.colors.gold : root.colors.success
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.exercise.resultLine
            font.pixelSize: TextStyle.title3
            font.weight: Font.Bold
            color: root.colors.ink
        }
        Text {
            visible: root.hint !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.hint
            font.pixelSize: TextStyle.footnote
            color: root.colors.inkSecondary
        }
    }
}
