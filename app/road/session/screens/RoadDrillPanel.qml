import QtQuick
import Quendal

// The syllable drill at a gate: the syllable in large letters, the sounds of the last drill take
// with their verdict, the game's hint, and the ways out: the whole word again, or skip the gate.
//
//   RoadDrillPanel { model: roadModel }
Rectangle {
    id: root
    objectName: "road.drill"

    required property RoadGameViewModel model
    property ThemePalette colors: Theme.colors

    implicitHeight: column.implicitHeight + 24
    radius: 14
    color: Qt.rgba(root.colors.accent.r, root.colors.accent.g, root.colors.accent.b, 0.2)
    border.width: 1
    border.color: Qt.rgba(root.colors.accent.r, root.colors.accent.g, root.colors.accent.b, 0.5)

    Column {
        id: column
        x: 12
        y: 12
        width: root.width - 24
        spacing: 10

        Item {
            width: parent.width
            implicitHeight: Math.max(syllable.implicitHeight, result.implicitHeight)
            Column {
                id: syllable
                spacing: 2
                Text {
                    text: "Only this syllable"
                    font.pixelSize: TextStyle.caption
                    font.weight: Font.DemiBold
                    color: Qt.rgba(1, 1, 1, 0.75)
                }
                Text {
                    objectName: "road.drill.syllable"
                    text: root.model.drillSyllable
                    textFormat: Text.PlainText
                    font.pixelSize: 34
                    font.weight: Font.Bold
                    color: "white"
                }
            }
            Column {
                id: result
                visible: root.model.hasDrillResult
                anchors.right: parent.right
                spacing: 6
                SoundRowView {
                    anchors.right: parent.right
                    width: implicitWidth
                    row: root.model.drillRow
                    colors: root.colors
                }
                Text {
                    objectName: "road.drill.verdict"
                    anchors.right: parent.right
                    horizontalAlignment: Text.AlignRight
                    text: root.model.drillVerdict
                    font.pixelSize: TextStyle.subheadline
                    font.weight: Font.DemiBold
                    color: root.model.game && root.model.game.drillPassed ? root.colors.success : "orange"
                }
            }
        }
        RoadHintRow {
            visible: root.model.game !== null && root.model.game.hint !== ""
            width: parent.width
            text: root.model.game ? root.model.game.hint : ""
            colors: root.colors
        }
        RoadButtonPair {
            width: parent.width
            firstText: "Whole word"
            firstSymbol: "arrow.counterclockwise"
            firstName: "road.drill.whole"
            secondText: root.model.skipText
            secondSymbol: root.model.skipSymbol
            secondName: "road.drill.skip"
            colors: root.colors
            onFirstClicked: root.model.backToWholeWord()
            onSecondClicked: root.model.moveOn()
        }
    }
}
