pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A transcript as tappable word chips in a wrapping flow (6 points apart): the word's text
// padded 10 left and right and 6 above and below, on a capsule in the accent colour at 25 %
// when it is the selected word, else in the chip colour. Words of a right-to-left language run
// from the right. A tap on any chip, the selected one
// too, reports its index. Chips come from the owner's model (id, text, selected).
//
//   WordFlow { width: parent.width; chips: model.chips; onTapped: index => model.playChip(index) }
FlowLayout {
    id: root

    property var chips: []
    property bool rightToLeft: LearningScript.rightToLeft
    property ThemePalette colors: Theme.colors

    signal tapped(int index)

    spacing: 6
    layoutDirection: rightToLeft ? Qt.RightToLeft : Qt.LeftToRight

    Repeater {
        model: root.chips
        delegate: Rectangle {
            id: chip
            required property var modelData
            required property int index
            objectName: "wordflow.chip." + index
            implicitWidth: label.implicitWidth + 20
            implicitHeight: label.implicitHeight + 12
            radius: height / 2
            antialiasing: true
            color: modelData.selected ? Qt.rgba(root.colors.accent.r, root.colors.accent.g, root.colors.accent.b, 0.25)
                                      : root.colors.secondaryFill

            Accessible.role: Accessible.Button
            Accessible.name: modelData.text
            Accessible.onPressAction: root.tapped(index)

            Text {
                id: label
                anchors.centerIn: parent
                text: chip.modelData.text
                textFormat: Text.PlainText
                font.pixelSize: TextStyle.body
                color: root.colors.ink
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.tapped(chip.index)
            }
        }
    }
}
