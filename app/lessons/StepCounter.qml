pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// "n of m" over a lesson step's card: where the step stands among its words (`index` from 0).
//
//   StepCounter { index: root.step.index; count: root.step.count; colors: root.colors }
Text {
    property int index
    property int count
    property ThemePalette colors: Theme.colors

    anchors.horizontalCenter: parent.horizontalCenter
    text: qsTr("%1 of %2").arg(index + 1).arg(count)
    font.pixelSize: TextStyle.footnote
    font.weight: Font.DemiBold
    color: colors.inkTertiary
}
