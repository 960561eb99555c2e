pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The sounds of one spoken word: a framed cell per syllable (or vowel group) tinted by its
// verdict, the letters of flagged sounds in orange, a line under a cell saying what was heard
// instead, and a note when grey sounds could not be judged. SoundRowModel decides; a tap on a
// cell or a letter reports its first phone index to the host through the model.
//
//   SoundRowView { width: parent.width; row: wordRow }
Item {
    id: root

    required property SoundRowModel row
    property ThemePalette colors: Theme.colors

    readonly property real fontSize: row.large ? 22 : row.compact ? TextStyle.caption : 18
    readonly property int fontWeight: row.large ? Font.Bold : Font.DemiBold
    readonly property real padX: row.large ? 10 : row.compact ? 4 : 8
    readonly property real padY: row.large ? 6 : row.compact ? 2 : 5

    function cellColor(verdict: string): color {
        return SpeechPalette.rowVerdict(verdict, root.colors.dark)
    }
    function tint(c: color, alpha: real): color {
        return Qt.rgba(c.r, c.g, c.b, alpha)
    }

    // Every cell on one line: a host that sizes the row to its content gives it this much, and the
    // cells wrap only where the host has less. (The flow's own implicit width follows the width it
    // was given: sized from it, the row would keep one cell per line.)
    property real lineWidth: 0
    function measure() {
        let total = 0
        for (let i = 0; i < cellRepeater.count; ++i) {
            const cell = cellRepeater.itemAt(i)
            if (cell)
                total += cell.implicitWidth
        }
        lineWidth = Math.ceil(total + Math.max(0, cellRepeater.count - 1) * cells.spacing)
    }

    implicitWidth: lineWidth
    implicitHeight: column.implicitHeight

    Accessible.role: Accessible.StaticText
    Accessible.name: row.accessibleLabel

    Column {
        id: column
        width: root.width
        spacing: 6

        // A line of several words wraps onto further rows rather than running off the edge.
        Flow {
            id: cells
            objectName: "soundRow.cells"
            width: column.width
            spacing: root.row.compact ? 3 : root.row.large ? 6 : 5

                Repeater {
                    id: cellRepeater
                    model: root.row.cells
                    onItemAdded: root.measure()
                    onItemRemoved: root.measure()
                    delegate: Column {
                        id: cell

                        required property int lower
                        required property string text
                        required property bool hasText
                        required property string verdict
                        required property bool highlighted
                        required property bool standsOut
                        required property string heard
                        required property var letters
                        required property int index

                        readonly property color tone: root.cellColor(verdict)

                        objectName: "soundRow.cell." + index
                        spacing: 3
                        onImplicitWidthChanged: root.measure()

                        Rectangle {
                            objectName: "soundRow.frame"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: content.implicitWidth + 2 * root.padX
                            height: content.implicitHeight + 2 * root.padY
                            radius: root.row.large ? 12 : 9
                            antialiasing: true
                            color: root.tint(cell.tone, cell.highlighted ? 0.32 : 0.20)
                            border.width: cell.highlighted ? 2 : 1
                            border.color: cell.highlighted ? root.colors.accent : root.tint(cell.tone, 0.60)

                            Item {
                                id: content
                                anchors.centerIn: parent
                                implicitWidth: cell.hasText ? written.implicitWidth : letterRow.implicitWidth
                                implicitHeight: cell.hasText ? written.implicitHeight : letterRow.implicitHeight

                                Text {
                                    id: written
                                    visible: cell.hasText
                                    text: cell.text
                                    font.pixelSize: root.fontSize
                                    font.weight: root.fontWeight
                                    font.underline: cell.standsOut
                                    color: cell.standsOut ? root.colors.warning : root.colors.ink
                                }
                                Row {
                                    id: letterRow
                                    visible: !cell.hasText

                                    Repeater {
                                        model: cell.hasText ? [] : cell.letters
                                        delegate: Text {
                                            id: letter
                                            required property var modelData

                                            text: letter.modelData.letters
                                            font.pixelSize: root.fontSize
                                            font.weight: root.fontWeight
                                            font.underline: letter.modelData.state === "flagged"
                                            color: letter.modelData.state === "flagged" ? root.colors.warning
                                                 : letter.modelData.state === "notCheckable" ? root.colors.inkSecondary
                                                 : root.colors.ink

                                            MouseArea {
                                                anchors.fill: parent
                                                enabled: root.row.tappable
                                                onClicked: root.row.tap(letter.modelData.index)
                                            }
                                        }
                                    }
                                }
                            }
                            MouseArea {
                                anchors.fill: parent
                                enabled: cell.hasText && root.row.tappable
                                onClicked: root.row.tap(cell.lower)
                            }
                        }
                        Text {
                            objectName: "soundRow.heard"
                            anchors.horizontalCenter: parent.horizontalCenter
                            visible: cell.heard !== ""
                            text: cell.heard
                            font.pixelSize: TextStyle.caption2
                            font.bold: true
                            color: root.colors.warning
                            wrapMode: Text.NoWrap
                        }
                    }
                }
        }

        Text {
            objectName: "soundRow.note"
            visible: root.row.showsNote
            width: column.width
            text: root.row.note
            font.pixelSize: TextStyle.caption2
            color: root.colors.inkSecondary
            wrapMode: Text.Wrap
        }
    }
}
